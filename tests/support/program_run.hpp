#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What a run of one of the tools left behind.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `program` with the arguments (each passed as one word) and collects both outputs.
ProgramRun runProgram(const std::string& program,
                      const std::initializer_list<std::string>& arguments);
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments);

// The bytes of a file as text; empty when it cannot be read.
std::string fileContents(const std::filesystem::path& file);

// A folder of its own under the system's temporary folder, removed with the object.
class TempFolder {
  public:
    explicit TempFolder(const std::string& name);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return folder / name; }
    const std::filesystem::path& path() const { return folder; }
    // Writes a text file into the folder (and the folders its name needs) and gives its path.
    std::string write(const std::string& name, const std::string& text) const;

  private:
    std::filesystem::path folder;
};
