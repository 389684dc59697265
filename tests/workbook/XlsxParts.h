#pragma once

// A minimal .xlsx put together part by part, so a test can make any part say what it
// needs; `make(path, sheet, sst=None, styles=None)`.
inline const char *const kMakeXlsx = R"PY(
import sys, zipfile
NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
def make(path, sheet, sst=None, styles=None, method=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(path, 'w', method) as z:
        z.writestr('[Content_Types].xml', '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
        z.writestr('xl/workbook.xml', '<?xml version="1.0"?><workbook ' + NS + ' xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Sayfa1" sheetId="1" r:id="rId7"/></sheets></workbook>')
        z.writestr('xl/_rels/workbook.xml.rels', '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/veri.xml"/></Relationships>')
        z.writestr('xl/worksheets/veri.xml', sheet)
        if sst is not None:
            z.writestr('xl/sharedStrings.xml', sst)
        if styles is not None:
            z.writestr('xl/styles.xml', styles)
)PY";

