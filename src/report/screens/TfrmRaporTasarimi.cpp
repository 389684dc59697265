/*
 * A template editor dialog: source text beside a live preview, a status line, and save and close
 * buttons. Each edit restarts a single-shot timer. On timeout refreshPreview prepares the current
 * text through the report component, gives its page layout to a private printer and asks the
 * preview widget to repaint, which calls paintPreview with that stored preparation. Saving writes
 * the text to the report's file through a QSaveFile and loads it back into the component. Closing
 * with unsaved changes asks first. Without a file name, editing and saving stay disabled and only
 * the preview works.
 */
#include "report/screens/TfrmRaporTasarimi.h"
#include "ui/WindowPlacement.h"

#include "report/ReportComponent.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The path is read once here and never reassigned, so saving always writes to the file the report
// had when the dialog opened.
TfrmRaporTasarimi::TfrmRaporTasarimi(ReportComponent &report, QWidget *parent)
    : QDialog(parent), m_report(report), m_path(report.fileName())
{
    setObjectName(u"TfrmRaporTasarimi"_s);
    m_source = new QPlainTextEdit(this);
    m_source->setObjectName(u"M_Sablon"_s);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setFamily(u"DejaVu Sans Mono"_s);
    m_source->setFont(mono);
    // No wrapping, so long template lines stay on one line.
    m_source->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_source->setPlainText(report.source());
    // Clears the flag so the freshly loaded text counts as unchanged for the title star and the
    // close question.
    m_source->document()->setModified(false);

    // The printer is owned here. Full page makes painting start at the paper's corner, and the
    // printer's layout is replaced on every refresh.
    m_printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    m_printer->setFullPage(true);
    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setObjectName(u"PreviewRapor"_s);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &TfrmRaporTasarimi::paintPreview);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_source);
    splitter->addWidget(m_preview);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);

    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *buttons = new QDialogButtonBox(this);
    m_save = buttons->addButton(u"Kaydet"_s, QDialogButtonBox::ActionRole);
    m_save->setObjectName(u"B_Kaydet"_s);
    QPushButton *closeButton = buttons->addButton(u"Kapat"_s, QDialogButtonBox::RejectRole);
    connect(m_save, &QPushButton::clicked, this, &TfrmRaporTasarimi::save);
    connect(closeButton, &QPushButton::clicked, this, &TfrmRaporTasarimi::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_status);
    layout->addWidget(buttons);

    // The preview follows the typing once it pauses, not at every key.
    m_typing = new QTimer(this);
    m_typing->setSingleShot(true);
    m_typing->setInterval(400);
    connect(m_typing, &QTimer::timeout, this, &TfrmRaporTasarimi::refreshPreview);
    // Each keystroke restarts the 400 ms timer, so the preview waits for a pause. qOverload<>
    // selects start() without an interval argument.
    connect(m_source, &QPlainTextEdit::textChanged, m_typing, qOverload<>(&QTimer::start));
    connect(m_source->document(), &QTextDocument::modificationChanged, this, &TfrmRaporTasarimi::updateTitle);

    const bool loaded = !m_path.isEmpty();
    m_source->setEnabled(loaded);
    m_save->setEnabled(loaded);
    if (!loaded)
        m_status->setText(u"Henüz bir rapor yüklenmedi; önce bir raporun önizlemesini açın."_s);
    updateTitle();
    resizeWithinScreen(this, {1200, 750});
    // The first preview is drawn at once rather than after the typing delay.
    refreshPreview();
}

// The preview widget goes before the printer it paints on.
TfrmRaporTasarimi::~TfrmRaporTasarimi()
{
    // The unique_ptr printer is destroyed after this body but before QDialog deletes its children.
    // Deleting the preview here keeps it from outliving the printer it paints on.
    delete m_preview;
}

bool TfrmRaporTasarimi::isModified() const
{
    return m_source->document()->isModified();
}

void TfrmRaporTasarimi::updateTitle()
{
    QString title = u"Rapor Tasarımı"_s;
    if (!m_path.isEmpty())
        title += u" - "_s + QFileInfo(m_path).fileName();
    if (isModified())
        title += u" *"_s;
    setWindowTitle(title);
}

void TfrmRaporTasarimi::refreshPreview()
{
    // Stopping the timer keeps a direct call, from save or the constructor, from being followed by
    // a second refresh.
    m_typing->stop();
    // The preparation is kept because the widget's paint requests arrive later through
    // paintPreview. The page layout must be set before updatePreview so the pages use the new
    // paper.
    m_prepared = m_report.prepareSource(m_source->toPlainText());
    m_printer->setPageLayout(m_prepared.pageLayout());
    m_preview->updatePreview();
    // Without a path, the status keeps the not-loaded message set in the constructor.
    if (m_path.isEmpty())
        return;
    const QStringList warnings = m_prepared.warnings();
    // Shows the path, a note when the file does not exist yet, the page count and each warning on
    // its own line.
    QString status =
        QFileInfo::exists(m_path) ? m_path : u"%1 (henüz yok; Kaydet ile oluşturulur)"_s.arg(m_path);
    status += u"  —  %1 sayfa"_s.arg(m_prepared.pageCount());
    if (!warnings.isEmpty())
        status += u"\n"_s + warnings.join(u"\n"_s);
    m_status->setText(status);
}

void TfrmRaporTasarimi::paintPreview(QPrinter *printer)
{
    m_prepared.print(printer);
}

bool TfrmRaporTasarimi::save()
{
    if (m_path.isEmpty())
        return false;
    // QSaveFile replaces the file only on commit, so a failed write leaves the old template
    // intact. The text is written as UTF-8.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_source->toPlainText().toUtf8()) < 0 ||
        !file.commit()) {
        QMessageBox::warning(this, windowTitle(), u"Şablon kaydedilemedi: %1"_s.arg(m_path));
        return false;
    }
    // The next print uses the saved text, with the texts the last print set.
    m_report.loadFromSource(m_source->toPlainText());
    // Clearing the flag updates the title through modificationChanged. The refresh then shows the
    // component's state after the reload.
    m_source->document()->setModified(false);
    refreshPreview();
    return true;
}

void TfrmRaporTasarimi::reject()
{
    if (isModified()) {
        const auto answer = QMessageBox::question(this, windowTitle(), u"Değişiklikler kaydedilsin mi?"_s,
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Cancel keeps the dialog open, and so does "Yes" when saving fails. "No" closes without
        // saving.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !save()))
            return;
    }
    QDialog::reject();
}
