#pragma once

// Debian's libmariadb-dev ships <mysql/client_plugin.h> without the <ma_compress.h>
// it includes. Only the compression plugin's declaration needs it, and only as a
// pointer type, which this program never uses.
typedef struct st_ma_compress_ctx ma_compress_ctx;
