// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "platform/jpeg.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE

namespace plat {

namespace {

// Larger pictures are refused rather than allocated: no picture of ours
// comes near it, and broken headers can claim anything.
constexpr JDIMENSION kMaxSide = 8192;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr) {}  // libjpeg warnings go nowhere: we report nothing

// Each step keeps its own setjmp so that no object with a destructor lives in
// a frame that longjmp leaves.
bool ReadHeader(jpeg_decompress_struct& cinfo, ErrorManager& err, const QByteArray& data) {
    if (setjmp(err.jump) != 0) {
        return false;
    }
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    return cinfo.output_components == 3 && cinfo.output_width > 0 && cinfo.output_height > 0 &&
           cinfo.output_width <= kMaxSide && cinfo.output_height <= kMaxSide;
}

bool ReadPixels(jpeg_decompress_struct& cinfo, ErrorManager& err, uchar* bits,
                qsizetype bytesPerLine) {
    if (setjmp(err.jump) != 0) {
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = bits + bytesPerLine * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

}  // namespace

QImage DecodeJpeg(const QByteArray& data) {
    if (data.isEmpty()) {
        return {};
    }
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.output_message = OnMessage;
    jpeg_create_decompress(&cinfo);

    QImage image;
    if (ReadHeader(cinfo, err, data)) {
        image = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                       QImage::Format_RGB888);
        if (image.isNull() || !ReadPixels(cinfo, err, image.bits(), image.bytesPerLine())) {
            image = QImage();
        }
    }
    jpeg_destroy_decompress(&cinfo);
    return image;
}

}  // namespace plat
