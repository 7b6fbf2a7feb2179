#include "rgba_image.hpp"

#include "io/file_write.hpp"

#include <png.h>

#include <cstring>

RgbaImage::RgbaImage(int w, int h, std::array<unsigned char, 4> colour) : width(w), height(h) {
    rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        std::memcpy(&rgba[i], colour.data(), 4);
    }
}

bool writePng(const std::string& path, const RgbaImage& image, std::string* error) {
    // Encoded in memory, then written as a new file renamed into place: a file or link planted
    // beside the output is never written through, and a reader never sees half a picture.
    std::string why;
    const std::string bytes = encodePng(image, &why);
    if (bytes.empty()) {
        *error = "cannot write " + path + ": " + why;
        return false;
    }
    if (!replaceFile(path,
                     std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()),
                     why)) {
        *error = "cannot write " + path + ": " + why;
        return false;
    }
    return true;
}

std::string encodePng(const RgbaImage& image, std::string* error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Asked for its size first, then written.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr)) {
        *error = png.message;
        png_image_free(&png);
        return {};
    }
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
        *error = png.message;
        out.clear();
    }
    png_image_free(&png);
    out.resize(size);
    return out;
}
