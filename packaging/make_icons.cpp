// Turns the pixel art of packaging/icon.txt into the application's icons: one PNG per size, each
// pixel of the art a square of whole screen pixels, and one SVG of the same squares.
//
//   make_icons ICON.txt OUTPUT_DIR SIZE...
//
// Writes OUTPUT_DIR/SIZExSIZE.png for every SIZE (a multiple of the art's side) and
// OUTPUT_DIR/scalable.svg.

#include "rgba_image.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Rgba = std::array<unsigned char, 4>;

// Each character of a row is one pixel. After readArt succeeds, every row is as long as side(),
// and each character other than '.' has an entry in colours; the functions below rely on both.
struct Art {
    std::vector<std::string> rows;
    std::map<char, Rgba> colours;
    int side() const { return static_cast<int>(rows.size()); }
};

// 6-bit components become 8-bit ones the way the player widens them.
unsigned char widen(int component) {
    // The top two bits are added back at the low end, so 63 becomes 252 + 3 = 255 and 32 becomes
    // 128 + 2 = 130; times four alone would stop at 252.
    return static_cast<unsigned char>(component * 4 + component / 16);
}

// Returns false with a message in error at the first mistake, and art may then be partly filled.
bool readArt(const std::string& path, Art& art, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Because of this test a row of art cannot start with '#', and blank lines may stand
        // between rows.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "colour") {
            std::string key;
            // A number missing at the end of the line leaves its -1 in place, which the range
            // check then rejects.
            int red = -1, green = -1, blue = -1;
            words >> key >> red >> green >> blue;
            if (key.size() != 1 || red < 0 || red > 63 || green < 0 || green > 63 || blue < 0 ||
                blue > 63) {
                error = path + ":" + std::to_string(number) + ": colour CHARACTER R G B (0..63)";
                return false;
            }
            // A second line for the same character replaces the first, for rows already read too,
            // since colours are looked up only when drawing.
            art.colours[key[0]] = {widen(red), widen(green), widen(blue), 255};
            continue;
        }
        // Checked as each row is read, so a colour line has to stand above the first row that uses
        // it.
        for (char c : line) {
            if (c != '.' && art.colours.find(c) == art.colours.end()) {
                error = path + ":" + std::to_string(number) + ": no colour for '" +
                        std::string(1, c) + "'";
                return false;
            }
        }
        art.rows.push_back(line);
    }
    // The side is known only once all rows are in. With no rows this loop does nothing, hence the
    // separate test after it.
    for (const std::string& row : art.rows) {
        if (static_cast<int>(row.size()) != art.side()) {
            error = path + ": the art must be square";
            return false;
        }
    }
    if (art.rows.empty()) {
        error = path + ": no art";
        return false;
    }
    return true;
}

Rgba pixelAt(const Art& art, int x, int y) {
    char c = art.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    return c == '.' ? Rgba{0, 0, 0, 0} : art.colours.at(c);
}

// The size must be a positive multiple of the side, which main checks. With a side of 16 and a
// size of 48 the scale is 3, and x = 47 reads column 15; a size of 50 would reach column 16,
// outside the row.
bool writePng(const Art& art, int size, const std::string& path) {
    const int scale = size / art.side();
    RgbaImage image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgba p = pixelAt(art, x / scale, y / scale);
            std::copy(p.begin(), p.end(), image.at(x, y));
        }
    }
    std::string error;
    return writePng(path, image, &error);
}

bool writeSvg(const Art& art, const std::string& path) {
    std::ofstream out(path);
    const int side = art.side();
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 "
        << side << ' ' << side << "\" shape-rendering=\"crispEdges\">\n";
    // Room for '#', six hex digits and the terminating zero, exactly eight.
    char hex[8];
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            Rgba p = pixelAt(art, x, y);
            // Transparent pixels get no square, so the background shows through.
            if (p[3] == 0) {
                continue;
            }
            std::snprintf(hex, sizeof hex, "#%02x%02x%02x", p[0], p[1], p[2]);
            out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"1\" height=\"1\" fill=\""
                << hex << "\"/>\n";
        }
    }
    out << "</svg>\n";
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: make_icons ICON.txt OUTPUT_DIR SIZE...\n";
        return 2;
    }
    Art art;
    std::string error;
    if (!readArt(argv[1], art, error)) {
        std::cerr << "make_icons: " << error << '\n';
        return 1;
    }
    const std::string folder = argv[2];
    for (int i = 3; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        // Text that is no number gives 0 from atoi, and 0 is a multiple of everything, so the
        // comparison with the side is what rejects it. The side is at least 1 here because readArt
        // refuses empty art.
        if (size < art.side() || size % art.side() != 0) {
            std::cerr << "make_icons: " << argv[i] << " is not a multiple of " << art.side()
                      << '\n';
            return 1;
        }
        std::string path =
            folder + "/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
        if (!writePng(art, size, path)) {
            std::cerr << "make_icons: cannot write " << path << '\n';
            return 1;
        }
    }
    if (!writeSvg(art, folder + "/scalable.svg")) {
        std::cerr << "make_icons: cannot write the SVG\n";
        return 1;
    }
    return 0;
}
