#pragma once

class ReportComponent;
class TfrmAnaForm;

// The "Fatura" navigation group with its lists and panel, the invoice, product and
// payment-type screens, and the documents of the current trainee the main window
// prints (attendance certificates).
void installInvoiceArea(TfrmAnaForm &main);

// The program's one report component, created with its datasets on first use.
ReportComponent &raporBileseni(TfrmAnaForm &main);
