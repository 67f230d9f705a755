/*
 * Lays out the main window's formulas and switches the adjustment size between its two forms.
 * PlaceFormulaPieces records the designed boxes, sets pieces into runs of spaces and chains the
 * rest from left to right, so each step builds on the final place of the one before. The positions
 * it measures for both forms go into NalagForms, and ShowNalagForm applies them without measuring
 * again.
 */
#include "mainwindow/FormulaPieces.h"

#include "mainwindow/FormulaLayout.h"
#include "ui_TForm_Main.h"

#include <QFontMetricsF>

#include <cmath>
#include <utility>

NalagForms PlaceFormulaPieces(Ui::TForm_Main &ui)
{
    // Comes first because it may resize labels, and SetCaption looks up the designed widths on the
    // label's window.
    KeepDesignedBoxes(ui.Label88->window());

    // Subscripts and symbols inside the runs of spaces of their formulas.
    const std::pair<QWidget *, QLabel *> rowSubscripts[] = {
        {ui.Label65, ui.Label64}, {ui.Label68, ui.Label67}, {ui.Label7, ui.Label4},
        {ui.Label26, ui.Label1},  {ui.Label18, ui.Label10}, {ui.Label19, ui.Label11},
        {ui.Label20, ui.Label12}, {ui.Label22, ui.Label13}, {ui.Label24, ui.Label14},
        {ui.Label27, ui.Label15}, {ui.Label28, ui.Label16}, {ui.Label25, ui.Label17},
        {ui.Label34, ui.Label33}, {ui.Label53, ui.Label35}, {ui.Label47, ui.Label39},
        {ui.Label48, ui.Label40}, {ui.Label49, ui.Label41}, {ui.Label50, ui.Label42},
        {ui.Label51, ui.Label43}, {ui.Label54, ui.Label44}, {ui.Label55, ui.Label45},
        {ui.Label52, ui.Label46},
    };
    for (const auto &[subscript, formula] : rowSubscripts)
        PutInRun(subscript, formula, 0);
    PutInRun(ui.Image1, ui.GroupBox1, 0);
    PutInRun(ui.Image4, ui.GroupBox2, 0);

    // Each formula of the calculations, left to right; a piece that follows
    // another never covers its ink.
    PutInRun(ui.Label73, ui.Label72, 0);
    PutAfter(ui.Label74, ui.Label72);
    // Measured from Label74, which therefore has to be in place already.
    PutAfter(ui.Lbl_T, ui.Label74);

    PutInRun(ui.Label76, ui.Label75, 0);
    PutInRun(ui.Edit24, ui.Label75, 1);
    PutAfter(ui.Lbl_T_e, ui.Label75);

    // The label moves before its runs are used: they are counted from its current left edge, so a
    // later move would leave the subscripts behind.
    PutAfter(ui.Label77, ui.Image2);
    PutInRun(ui.Label79, ui.Label77, 0);
    PutInRun(ui.Label80, ui.Label77, 1);
    PutAfter(ui.Lbl_D_pEtalona, ui.Label77);

    PutAfter(ui.Label81, ui.Image3);
    // Image5 likewise waits until Label81 has moved.
    PutInRun(ui.Image5, ui.Label81, 0);
    PutAfter(ui.Label78, ui.Label81);
    PutAfter(ui.Label82, ui.Label78);
    PutAfter(ui.Lbl_D_Etalona, ui.Label82);

    // One chain: a shift of any link can push all the links after it, down to the result.
    PutAfter(ui.Label84, ui.Label83);
    PutAfter(ui.Label85, ui.Label84);
    PutAfter(ui.Image7, ui.Label85);
    PutAfter(ui.Label87, ui.Image7);
    PutAfter(ui.Label86, ui.Label87);
    PutAfter(ui.Lbl_Delta, ui.Label86);

    PutAfter(ui.Lbl_D_ser, ui.Image6);
    PutAfter(ui.Lbl_S_fakt, ui.Image9);
    PutAfter(ui.Lbl_E_nalag, ui.Image10);

    // The adjustment size has two forms; the internal one stands 4 pixels
    // further left as designed, and each is measured on its own.
    PutInRun(ui.Label90, ui.Label88, 0);
    // Both subscripts are placed by the external text, and ShowNalagForm moves neither of them
    // when the form changes.
    PutInRun(ui.Label89, ui.Label88, 1);
    // Computes the places without moving anything, so Label91's ink is added to its computed left
    // edge, not to its present one. If the formula's ink ends at 210, a designed 205 becomes 210;
    // with 19 pixels of ink in Label91, a result designed at 225 goes to 229.
    const auto measure = [&](NalagForm &form, int label91Left, int resultLeft) {
        form.Label91Left = FollowAfter(label91Left, LabelInkEnd(ui.Label88, form.Formula));
        const QRectF ink = QFontMetricsF(ui.Label91->font()).tightBoundingRect(ui.Label91->text());
        form.ResultLeft =
            FollowAfter(resultLeft, form.Label91Left + static_cast<int>(std::ceil(ink.right())));
    };
    NalagForms forms;
    forms.External = {ui.Label88->text(), QStringLiteral("нм"),
                      QStringLiteral("Dналаг = Dнм + 3Sфакт"), 0, 0};
    forms.Internal = {QStringLiteral("D        = D     - 3S"), QStringLiteral("нб"),
                      QStringLiteral("Dналаг = Dнб − 3Sфакт"), 0, 0};
    // Both calls start from the designed positions, so they must come before ShowNalagForm, which
    // moves these two widgets.
    measure(forms.External, ui.Label91->x(), ui.Lbl_D_nalag->x());
    measure(forms.Internal, ui.Label91->x() - 4, ui.Lbl_D_nalag->x() - 4);
    ShowNalagForm(ui, forms.External);
    return forms;
}

void ShowNalagForm(Ui::TForm_Main &ui, const NalagForm &form)
{
    // Only what differs is set, so the ticks of the timer repaint nothing.
    if (ui.Label88->text() != form.Formula)
        SetCaption(ui.Label88, form.Formula);
    if (ui.Label91->x() != form.Label91Left)
        ui.Label91->move(form.Label91Left, ui.Label91->y());
    if (ui.Lbl_D_nalag->x() != form.ResultLeft)
        ui.Lbl_D_nalag->move(form.ResultLeft, ui.Lbl_D_nalag->y());
    // SetCaption and not setText, so that the box follows the new subscript.
    if (ui.Label89->text() != form.Subscript)
        SetCaption(ui.Label89, form.Subscript);
    if (ui.Label88->accessibleName() != form.Reading)
        ui.Label88->setAccessibleName(form.Reading);
}
