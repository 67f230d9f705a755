#pragma once

#include "calc/TAdjustmentData.h"
#include "diagram/DiagramLayout.h"

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class QBuffer;
class QLabel;

namespace Ui {
class TForm_Grafika;
}

// The diagram window: draws the last results to scale over the workpiece
// sketch each time it opens and gives back the clean sketch when it closes.
class TForm_Grafika : public QDialog
{
    Q_OBJECT
public:
    // The window reads the record and the surface kind each time it opens.
    TForm_Grafika(const TAdjustmentData &data, std::function<int()> surfaceKind,
                  QWidget *parent = nullptr);
    ~TForm_Grafika() override;

    // Slot 0 the last scale, slots 1..25 the sizes of the open drawing (zero once closed).
    const DiagramValuesTable &DiagramValues() const { return m_layout.DiagramValues; }
    // The decimal separator of the spoken summary; the user's regional one unless set here.
    void SetDecimalSeparator(const QString &separator) { m_decimalSeparator = separator; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void LoadPictures();
    void FormActivate();
    void FormClose();
    void ShowBitmap();
    void FormCanResize();

    std::unique_ptr<Ui::TForm_Grafika> ui;
    const TAdjustmentData &m_data;
    std::function<int()> m_surfaceKind;

    QImage m_bitmap; // the bitmap of Image1: the sketch, drawn on while open
    std::unique_ptr<QBuffer> BackgroundSnapshot;
    DiagramLayout m_layout;
    bool m_open = false; // between FormActivate and FormClose of one opening
    QLabel *m_scaleMessage = nullptr;
    QString m_decimalSeparator;
    QPoint m_normalPos; // where the window stands at its own size
};
