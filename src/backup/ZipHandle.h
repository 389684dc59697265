#pragma once

#include <QString>
#include <zip.h>

// An open libzip archive that is discarded unless closed on purpose, so every early
// return leaves no handle and no temporary file behind.
class ZipHandle
{
public:
    ZipHandle() = default;
    ~ZipHandle();
    ZipHandle(const ZipHandle &) = delete;
    ZipHandle &operator=(const ZipHandle &) = delete;

    // Opens with the libzip flags; on failure error() says why in Turkish.
    bool open(const QString &path, int flags);
    // Writes the archive out (for archives opened for writing) and releases it.
    bool close();
    // Drops the archive and every change; a half-written file is removed by libzip.
    void discard();

    zip_t *get() const { return m_zip; }
    QString error() const { return m_error; }
    int errorCode() const { return m_errorCode; }

    // Turkish text for a libzip error, libzip's own text after it.
    static QString describe(zip_error_t *error);
    static QString describe(int zipErrorCode);

private:
    zip_t *m_zip = nullptr;
    QString m_error;
    int m_errorCode = ZIP_ER_OK;
};
