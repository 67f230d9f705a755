#include "widgets/HelpGuide.h"

#include "export/ProgramInfo.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QVBoxLayout>

namespace {

constexpr QSize kDesignedSize(640, 620);

// Markdown gives paragraphs and headings no room between them and tables a
// heavy double frame: air between the blocks, thin single rules.
void Tidy(QTextDocument &document)
{
    document.setDocumentMargin(10);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        if (format.headingLevel() > 0) {
            format.setTopMargin(format.headingLevel() == 1 ? 0 : 10);
            format.setBottomMargin(4);
        } else if (cursor.currentTable() == nullptr && block.textList() == nullptr) {
            format.setBottomMargin(6);
        } else if (block.textList() != nullptr) {
            format.setBottomMargin(2);
        }
        cursor.setBlockFormat(format);
        if (QTextTable *table = cursor.currentTable()) {
            QTextTableFormat frame = table->format();
            frame.setBorder(1);
            frame.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            frame.setBorderBrush(QColor(160, 160, 160));
            frame.setCellSpacing(0);
            frame.setCellPadding(3);
            frame.setBottomMargin(8);
            table->setFormat(frame);
        }
    }
}

} // namespace

QString HelpGuideText()
{
    QFile file(QStringLiteral(":/docs/guide.uk.md"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

HelpGuide::HelpGuide(QWidget *window) : QDialog(window), m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpGuide"));
    setWindowTitle(QStringLiteral("Довідка — %1").arg(ProgramName()));
    // Read beside the window while typing into it; closed, it waits hidden
    // for the next F1.
    setModal(false);

    m_browser->setObjectName(QStringLiteral("HelpText"));
    m_browser->setAccessibleName(QStringLiteral("Довідка"));
    m_browser->setOpenLinks(false);
    m_browser->setMarkdown(HelpGuideText());
    Tidy(*m_browser->document());

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Закрити"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);

    QSize size = kDesignedSize;
    if (const QScreen *screen = window != nullptr ? window->screen() : nullptr)
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
}

HelpGuide *HelpGuide::Open(QWidget *window)
{
    auto *guide =
        window->findChild<HelpGuide *>(QStringLiteral("HelpGuide"), Qt::FindDirectChildrenOnly);
    if (guide == nullptr)
        guide = new HelpGuide(window);
    guide->show();
    guide->raise();
    guide->activateWindow();
    guide->m_browser->setFocus();
    return guide;
}
