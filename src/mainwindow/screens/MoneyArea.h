#pragma once

class TfrmAnaForm;

// The "Taksitler" and "Kasa" navigation panels and their commands.
void installMoneyArea(TfrmAnaForm &main);
