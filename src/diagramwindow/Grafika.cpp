#include "diagramwindow/Grafika.h"

#include "canvas/Canvas.h"
#include "diagram/DiagramDrawing.h"
#include "diagram/DiagramPictures.h"
#include "diagram/DiagramSummary.h"
#include "diagram/RenderDiagram.h"
#include "diagram/ScaleNotice.h"
#include "ui_TForm_Grafika.h"
#include "widgets/ClassicStyle.h"
#include "widgets/FixedWindowSize.h"
#include "widgets/ResultCommands.h"
#include "widgets/ScreenFit.h"
#include "widgets/SharpPixmap.h"

#include <QHideEvent>
#include <QLabel>
#include <QPixmap>
#include <QShowEvent>

namespace {

void Place(QLabel *picture, const PicturePlace &place)
{
    picture->move(place.Left, place.Top);
    picture->setVisible(place.Visible);
}

} // namespace

TForm_Grafika::TForm_Grafika(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TForm_Grafika>())
{
    ui->setupUi(this);
    // A dialog of the main window: its window manager keeps it above the
    // main window, which it blocks while open.
    setWindowFlags(kClassicDialogFrame);
    // A window too large for the screen scrolls; either way it keeps its size.
    new ScreenFit(this, new FixedWindowSize(this, [this](QSize s) { return FormCanResize(s); }));
    move(135, 19);

    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // Said on the diagram itself, above every picture, only when nothing could be drawn.
    m_scaleMessage = new QLabel(this);
    m_scaleMessage->setObjectName(QStringLiteral("ScaleMessage"));
    m_scaleMessage->hide();
    m_commands = ResultCommands::ForDiagramWindow(this, m_shown);
}

TForm_Grafika::~TForm_Grafika() = default;

void TForm_Grafika::SetCalculation(const Calculation &calculation)
{
    m_shown.SetLast(calculation);
    m_shown.SetShown(calculation.Succeeded());
}

int TForm_Grafika::Open(const Calculation &calculation)
{
    SetCalculation(calculation);
    return exec();
}

void TForm_Grafika::showEvent(QShowEvent *event)
{
    // A window restored from the task bar gets a spontaneous show event; it
    // is the same opening, and the picture is already drawn.
    if (!event->spontaneous() && !m_open)
        FormActivate();
    QDialog::showEvent(event);
}

void TForm_Grafika::done(int result)
{
    // Closing from the title bar ends here too, while the window is still shown.
    if (m_open)
        FormClose();
    QDialog::done(result);
}

void TForm_Grafika::hideEvent(QHideEvent *event)
{
    // Hidden without being closed (hide() from outside): still give the sketch back.
    if (!event->spontaneous() && m_open)
        FormClose();
    QDialog::hideEvent(event);
}

// Every change of size is refused, maximising included, so the client area
// stays 1078 x 652.
bool TForm_Grafika::FormCanResize(const QSize &) const
{
    return false;
}

// The pictures are decoded at the first opening, not while the window waits
// hidden: that is half of the program's start-up otherwise.
void TForm_Grafika::LoadPictures()
{
    if (!m_bitmap.isNull())
        return;
    const DiagramPictures &pictures = DiagramPictures::Get();
    // Black and white: kept at 1 bit per pixel until an opening draws on it.
    m_bitmap = pictures.Sketch;
    ui->Img_D_nm->setPixmap(pictures.Img_D_nm);
    ui->Img_D_nb->setPixmap(pictures.Img_D_nb);
    ui->Img_D_nalag->setPixmap(pictures.Img_D_nalag);
    ui->Img_D_pEtalona->setPixmap(pictures.Img_D_pEtalona);
    ui->Img_D_Etalona->setPixmap(pictures.Img_D_Etalona);
    ui->Img_T->setPixmap(pictures.Img_T);
    ui->Img_T_e->setPixmap(pictures.Img_T_e);
    ui->Img_riz_zovn->setPixmap(pictures.Img_riz_zovn);
    ui->Img_riz_vnutr->setPixmap(pictures.Img_riz_vnutr);
    ui->Image2->setPixmap(pictures.Legend);
    SharpenPixmaps(this);
}

void TForm_Grafika::FormActivate()
{
    m_open = true;
    LoadPictures();
    // The snapshot comes first, so even an opening that draws nothing leaves
    // a clean sketch for FormClose to restore. A copy of the image: the
    // drawing goes on a bitmap of its own, so the snapshot stays whole.
    BackgroundSnapshot = m_bitmap;
    // The shown picture may share the bitmap's pixels; let it go so that no
    // hidden copy of the whole sketch outlives the opening.
    ui->Image1->setPixmap(QPixmap());
    const Calculation &shown = m_shown.Last();
    m_layout = ComputeDiagramLayout(shown.Data, shown.Kind);
    m_bitmap = DrawnSketch(BackgroundSnapshot, m_layout);
    const DiagramPlacements &place = m_layout.Pictures;
    Place(ui->Img_T, place.Img_T);
    Place(ui->Img_T_e, place.Img_T_e);
    Place(ui->Img_D_nm, place.Img_D_nm);
    Place(ui->Img_D_nb, place.Img_D_nb);
    Place(ui->Img_D_nalag, place.Img_D_nalag);
    Place(ui->Img_D_pEtalona, place.Img_D_pEtalona);
    Place(ui->Img_D_Etalona, place.Img_D_Etalona);
    Place(ui->Img_riz_zovn, place.Img_riz_zovn);
    Place(ui->Img_riz_vnutr, place.Img_riz_vnutr);
    if (!m_layout.ScaleDefined) {
        const QString notice = ScaleNotice(m_layout.Fault);
        m_scaleMessage->setText(notice);
        m_scaleMessage->setGeometry(UndefinedScaleNoticeRect(notice, m_scaleMessage->font()));
    }
    m_scaleMessage->setVisible(!m_layout.ScaleDefined);
    ShowBitmap();
    // A screen reader cannot look at the picture: it reads what it shows.
    const QString summary = DiagramSummary(shown, m_layout.Fault);
    ui->Image1->setAccessibleDescription(summary);
    setAccessibleDescription(summary);
}

void TForm_Grafika::FormClose()
{
    m_open = false;
    ui->Img_riz_zovn->hide();
    ui->Img_riz_vnutr->hide();
    ClearDiagramSizes(m_layout.DiagramValues);
    if (!BackgroundSnapshot.isNull()) {
        // The clean sketch comes back whole; the drawn bitmap is freed.
        ui->Image1->setPixmap(QPixmap());
        m_bitmap = std::exchange(BackgroundSnapshot, QImage());
    }
    m_scaleMessage->hide();
    ShowBitmap();
}

void TForm_Grafika::ShowBitmap()
{
    // In its own format: a 1-bit bitmap would otherwise be converted to 32 bits.
    SetSharpPixmap(ui->Image1, QPixmap::fromImage(m_bitmap, Qt::NoFormatConversion));
}
