/*
 * Wraps one libzip archive pointer so that it is discarded unless close succeeds. It turns libzip
 * error codes into Turkish text followed by libzip's own. open and close record the error code and
 * text for the caller to read afterwards.
 */
#include "backup/ZipHandle.h"

#include <QFile>

using namespace Qt::StringLiterals;

ZipHandle::~ZipHandle()
{
    discard();
}

bool ZipHandle::open(const QString &path, int flags)
{
    // Reopening drops any archive still held, with its unsaved changes.
    discard();
    int code = ZIP_ER_OK;
    m_zip = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!m_zip) {
        m_errorCode = code;
        m_error = describe(code);
        return false;
    }
    return true;
}

bool ZipHandle::close()
{
    if (!m_zip)
        return true;
    // On failure m_zip is kept, so the destructor still discards it.
    if (zip_close(m_zip) != 0) {
        zip_error_t *err = zip_get_error(m_zip);
        m_errorCode = zip_error_code_zip(err);
        m_error = describe(err);
        return false;
    }
    m_zip = nullptr;
    return true;
}

void ZipHandle::discard()
{
    if (m_zip) {
        zip_discard(m_zip);
        m_zip = nullptr;
    }
}

static QString turkishText(int code)
{
    switch (code) {
    case ZIP_ER_NOZIP:
        return u"Dosya bir ZIP arşivi değil."_s;
    case ZIP_ER_NOENT:
        return u"Dosya bulunamadı."_s;
    case ZIP_ER_OPEN:
        return u"Dosya açılamadı."_s;
    case ZIP_ER_READ:
        return u"Dosya okunamadı."_s;
    case ZIP_ER_WRITE:
        return u"Dosya yazılamadı."_s;
    case ZIP_ER_TMPOPEN:
        return u"Geçici dosya oluşturulamadı."_s;
    case ZIP_ER_RENAME:
        return u"Geçici dosya yerine taşınamadı."_s;
    case ZIP_ER_CRC:
        return u"CRC hatası: dosyanın içeriği bozuk."_s;
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_COMPRESSED_DATA:
        return u"ZIP arşivi bozuk."_s;
    case ZIP_ER_COMPNOTSUPP:
        return u"Sıkıştırma yöntemi desteklenmiyor."_s;
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
        return u"Şifreli kayıtlar desteklenmiyor."_s;
    case ZIP_ER_MULTIDISK:
        return u"Birden çok parçalı arşivler desteklenmiyor."_s;
    case ZIP_ER_CANCELLED:
        return u"İşlem iptal edildi."_s;
    default:
        return QString();
    }
}

QString ZipHandle::describe(zip_error_t *error)
{
    const QString own = QString::fromLocal8Bit(zip_error_strerror(error));
    const QString tr = turkishText(zip_error_code_zip(error));
    // Codes without a Turkish text in turkishText fall back to libzip's text alone.
    return tr.isEmpty() ? own : tr + u" ("_s + own + u')';
}

QString ZipHandle::describe(int zipErrorCode)
{
    zip_error_t err;
    // A temporary zip_error_t carries the bare code; zip_error_fini releases what strerror built.
    zip_error_init_with_code(&err, zipErrorCode);
    const QString text = describe(&err);
    zip_error_fini(&err);
    return text;
}
