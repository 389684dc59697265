/*
 * A frameless splash dialog that loads its picture from the given program folder and closes when
 * the picture is clicked.
 */
#pragma once

#include <QDialog>

class QLabel;

// The splash screen, also the about box.
class TAcilisFormu : public QDialog
{
    Q_OBJECT
public:
    explicit TAcilisFormu(const QString &programKlasoru, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_programKlasoru;
    QLabel *m_picture;
};
