#include "backup/InnoDbHeader.h"

#include <QtEndian>

namespace InnoDbHeader {

namespace {
// Page header field FIL_PAGE_SPACE_ID and the space header's FSP_SPACE_ID.
constexpr int PageSpaceIdOffset = 34;
constexpr int HeaderSpaceIdOffset = 38;
// .frm: magic 0xFE 0x01, then the version, then the legacy engine type.
constexpr uchar FrmEngineInnoDb = 12;
} // namespace

std::optional<quint32> spaceId(const QByteArray &start)
{
    if (start.size() < HeaderSpaceIdOffset + 4)
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const uchar *>(start.constData());
    const quint32 inPage = qFromBigEndian<quint32>(bytes + PageSpaceIdOffset);
    const quint32 inHeader = qFromBigEndian<quint32>(bytes + HeaderSpaceIdOffset);
    // Space 0 is the system tablespace; a table file never has it.
    if (inPage == 0 || inPage != inHeader)
        return std::nullopt;
    return inPage;
}

bool isInnoDbDefinition(const QByteArray &start)
{
    return start.size() >= 4 && uchar(start[0]) == 0xFE && uchar(start[1]) == 0x01 &&
           uchar(start[3]) == FrmEngineInnoDb;
}

} // namespace InnoDbHeader
