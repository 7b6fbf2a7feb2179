#include "source_folder.hpp"

#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

std::shared_ptr<const std::string> SourceFolder::share(const std::filesystem::path& path) const {
    std::optional<std::string> text = read(path);
    return text ? std::make_shared<const std::string>(std::move(*text)) : nullptr;
}

bool DiskFolder::exists(const std::filesystem::path& path) const {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::optional<std::string> DiskFolder::read(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    return text;
}

std::filesystem::path DiskFolder::identity(const std::filesystem::path& path) const {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical;
}

const std::string* MemoryFolder::find(const std::filesystem::path& path) const {
    std::filesystem::path normal = path.lexically_normal();
    if (normal.is_absolute() || normal.empty() || *normal.begin() == "..") {
        return nullptr;
    }
    auto file = files.find(normal.generic_string());
    return file == files.end() ? nullptr : &file->second;
}

bool MemoryFolder::exists(const std::filesystem::path& path) const {
    return find(path) != nullptr;
}

std::optional<std::string> MemoryFolder::read(const std::filesystem::path& path) const {
    const std::string* text = find(path);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::shared_ptr<const std::string> MemoryFolder::share(const std::filesystem::path& path) const {
    const std::string* text = find(path);
    // Owns nothing: the files outlive the build that reads them.
    return text ? std::shared_ptr<const std::string>(std::shared_ptr<void>(), text) : nullptr;
}

std::filesystem::path MemoryFolder::identity(const std::filesystem::path& path) const {
    return path.lexically_normal();
}
