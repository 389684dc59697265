#pragma once

class Dataset;
class QWidget;

// The toolbar commands that every definition screen gives its current row.
namespace RecordCommands {

// Puts the current row into edit mode.
bool edit(Dataset &d);
// Posts the current row, putting it into edit mode first when it is browsed; a refused
// save leaves the row in its edit state (the dataset has said why).
bool save(Dataset &d);
// Asks "Seçili olan kayıt silinsin mi?" and, on Yes, deletes the current row and says
// "Kayıt başarıyla silindi".
bool askAndRemove(Dataset &d, QWidget *parent);

} // namespace RecordCommands
