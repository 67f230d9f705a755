#include "export/SheetContent.h"

namespace {

const QString kMillimetres = QStringLiteral("мм");

QString Utf8(const std::string &text)
{
    return QString::fromStdString(text);
}

std::vector<QString> UsedRows(const Calculation &calculation, int firstEdit)
{
    // Rows 1 to 5 are always used, the optional ones while their edit is enabled.
    std::vector<QString> rows;
    for (int row = 1; row <= 10; ++row) {
        const auto edit = static_cast<std::size_t>(firstEdit + row - 1);
        if (row <= 5 || calculation.Inputs.Enabled[edit])
            rows.push_back(InputText(calculation.Inputs.Text[edit], calculation.Separator));
    }
    return rows;
}

} // namespace

QString InputText(const std::string &text, const std::string &separator)
{
    QString result = Utf8(text).trimmed();
    const QString sign = Utf8(separator);
    QString written;
    for (const QChar c : result)
        written += (c == u',' || c == u'.') ? sign : QString(c);
    return written;
}

QString ResultNumber(const QString &text)
{
    QString number = text;
    if (number.startsWith(QStringLiteral("= ")))
        number.remove(0, 2);
    if (number.endsWith(QStringLiteral(" мм")))
        number.chop(3);
    return number;
}

SheetContent MakeSheetContent(const Calculation &calculation, const QDateTime &when)
{
    const InputSnapshot &inputs = calculation.Inputs;
    const auto input = [&](int edit) {
        return InputText(inputs.Text[static_cast<std::size_t>(edit)], calculation.Separator);
    };

    SheetContent sheet;
    sheet.Identification = Utf8(inputs.Text[23]);
    sheet.When = when.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    sheet.SurfaceKind = calculation.Kind == SurfaceKind::Internal ? QStringLiteral("внутрішня")
                                                                  : QStringLiteral("зовнішня");
    sheet.Limits = {
        {QStringLiteral("Найменший діаметр за кресленням"), QStringLiteral("Dнм"), input(21),
         kMillimetres},
        {QStringLiteral("Найбільший діаметр за кресленням"), QStringLiteral("Dнб"), input(22),
         kMillimetres},
    };
    sheet.Series1 = UsedRows(calculation, 1);
    sheet.Series2 = UsedRows(calculation, 11);
    sheet.Coefficients = {
        {QStringLiteral("Коефіцієнт допуску еталону"), QStringLiteral("kTe"), input(24), {}},
        {QStringLiteral("Коефіцієнт налагодження"), QStringLiteral("K"), input(28), {}},
        {QStringLiteral("Похибка виготовлення еталону"), QStringLiteral("εвиг.ет"), input(29),
         kMillimetres},
        {QStringLiteral("Похибка регулювання інструменту"), QStringLiteral("εрег.інстр"), input(30),
         kMillimetres},
    };
    for (const ResultEntry &result : calculation.Results) {
        // The name may end in its symbol ("Допуск T"); the symbol has a column of its own.
        QString name = Utf8(result.Name);
        const QString symbol = Utf8(result.Symbol);
        if (name.endsWith(u' ' + symbol))
            name.chop(symbol.size() + 1);
        sheet.Results.push_back({name, symbol, Utf8(result.Text), {}});
    }
    return sheet;
}
