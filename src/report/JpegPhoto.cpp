/*
 * Decodes JPEG bytes with libjpeg into an RGB32 QImage, letting the decoder shrink the picture by
 * a half, quarter or eighth when a target box allows. readJpegPhoto checks the start marker and
 * installs the error hooks, then decode reads the header, picks the scale, caps the size and reads
 * scanlines. Decoder errors longjmp back into decode, and warnings set a flag that makes the
 * result count as failed.
 */
#include "report/JpegPhoto.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

struct Failure
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool warned = false;
};

[[noreturn]] void fail(j_common_ptr info)
{
    // Jumps back to decode's setjmp instead of letting libjpeg exit; the cast holds because
    // manager is Failure's first member and info->err points at it.
    std::longjmp(reinterpret_cast<Failure *>(info->err)->jump, 1);
}

// A warning means damaged data; the general reader decides what to make of it.
void note(j_common_ptr info, int level)
{
    // libjpeg reports warnings at level -1; trace messages at higher levels are ignored.
    if (level < 0)
        reinterpret_cast<Failure *>(info->err)->warned = true;
}

// Cap on output pixels after scaling, checked before any picture buffer is allocated.
constexpr qint64 MostPixels = 64 * 1024 * 1024;

// No object with a destructor lives in this frame: the decoder's errors jump back into it.
bool decode(jpeg_decompress_struct *info, Failure *failure, const QByteArray *bytes, QSize box, QImage *out)
{
    if (setjmp(failure->jump)) {
        jpeg_destroy_decompress(info);
        return false;
    }
    jpeg_create_decompress(info);
    jpeg_mem_src(info, reinterpret_cast<const unsigned char *>(bytes->constData()),
                 static_cast<unsigned long>(bytes->size()));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK || info->num_components == 4) {
        jpeg_destroy_decompress(info);
        return false;
    }
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    info->out_color_space = JCS_EXT_BGRX;
#else
    info->out_color_space = JCS_EXT_XRGB;
#endif
    unsigned int denominator = 1;
    if (box.width() > 0 && box.height() > 0) {
        // What the photo needs to fill the box at its own proportions.
        const QSize least =
            QSize(int(info->image_width), int(info->image_height)).scaled(box, Qt::KeepAspectRatio);
        // Tries the smallest output first: a 4000x3000 photo for a 500x500 box needs 500x375, and
        // 4000/8=500 and 3000/8=375 both reach it, so it decodes at an eighth.
        for (unsigned int d : {8u, 4u, 2u}) {
            if ((info->image_width + d - 1) / d >= unsigned(least.width()) &&
                (info->image_height + d - 1) / d >= unsigned(least.height())) {
                denominator = d;
                break;
            }
        }
    }
    info->scale_num = 1;
    info->scale_denom = denominator;
    jpeg_calc_output_dimensions(info);
    if (qint64(info->output_width) * info->output_height > MostPixels) {
        jpeg_destroy_decompress(info);
        return false;
    }
    jpeg_start_decompress(info);
    *out = QImage(int(info->output_width), int(info->output_height), QImage::Format_RGB32);
    if (out->isNull()) {
        jpeg_destroy_decompress(info);
        return false;
    }
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = out->scanLine(int(info->output_scanline));
        if (jpeg_read_scanlines(info, &row, 1) != 1)
            break;
    }
    const bool whole = info->output_scanline == info->output_height;
    if (whole)
        jpeg_finish_decompress(info);
    jpeg_destroy_decompress(info);
    // Data libjpeg only warned about still fails, so the caller's general reader handles it.
    return whole && !failure->warned;
}

} // namespace

QImage readJpegPhoto(const QByteArray &bytes, const QSize &box)
{
    if (bytes.size() < 4 || uchar(bytes.at(0)) != 0xFF || uchar(bytes.at(1)) != 0xD8)
        return {};
    jpeg_decompress_struct info{};
    Failure failure{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = fail;
    failure.manager.emit_message = note;
    QImage image;
    if (!decode(&info, &failure, &bytes, box, &image))
        return {};
    return image;
}
