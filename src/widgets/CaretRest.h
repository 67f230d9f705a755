#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

class QApplication;

// The caret blinks for a while after the last input, then rests, drawn
// steadily, as the desktops' own carets do: a blinking caret wakes the program
// twice a second or more, for nothing, while the user only looks. The next key
// press, mouse press or change of focus makes it blink again. The desktop's
// flash time is kept (read once, when this is made); a caret the desktop never
// lets blink stays so. At rest nothing ticks: the only timer is single-shot
// and started again only by input.
class CaretRest : public QObject
{
    Q_OBJECT
public:
    // As long as GNOME's caret blinks after the last input.
    static constexpr std::chrono::milliseconds kBlinkAfterInput{10000};

    explicit CaretRest(std::chrono::milliseconds blinkAfterInput = kBlinkAfterInput,
                       QObject *parent = nullptr);
    // Lets the caret blink again as the desktop has it.
    ~CaretRest() override;
    CaretRest(const CaretRest &) = delete;
    CaretRest &operator=(const CaretRest &) = delete;

    bool IsResting() const { return m_resting; }
    // Whether the wait for the rest is running (never once the caret rests).
    bool IsWaiting() const { return m_wait.isActive(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetFlashTime(int milliseconds);
    void Rest();
    void Wake();

    int m_desktopFlashTime = 0;
    bool m_resting = false;
    bool m_setting = false;
    QTimer m_wait;
};

// The caret rest for the whole application, for as long as it runs.
void InstallCaretRest(QApplication &app);
