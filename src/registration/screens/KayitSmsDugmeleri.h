#pragma once

#include "messaging/RecordSms.h"

#include <QList>
#include <QWidget>
#include <memory>

class DataGrid;
class Dataset;
class SmsHttp;
class TDataModule1;

// The SMS send and delivery-state buttons of a detail grid of the registration form,
// one of each in every row (in its answer and state cells). Double click or Enter on
// such a cell does the same.
class KayitSmsDugmeleri : public QWidget
{
    Q_OBJECT
public:
    KayitSmsDugmeleri(TDataModule1 &dm, DataGrid *grid, Dataset *rows, const QList<RecordSms::Kind> &kinds,
                      QWidget *parent = nullptr);
    ~KayitSmsDugmeleri() override;

    bool gonder(RecordSms::Kind kind);
    bool durumSor(RecordSms::Kind kind);

private:
    RecordSms::Sender sender();
    void hucreSecildi(const QString &field);

    TDataModule1 &m_dm;
    DataGrid *m_grid;
    Dataset *m_rows;
    QList<RecordSms::Kind> m_kinds;
    std::unique_ptr<SmsHttp> m_http;
};
