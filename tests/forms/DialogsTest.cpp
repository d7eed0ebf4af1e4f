/*
 * Checks the question and message boxes by answering them while they are open. Both calls block
 * until the box closes, so whenShown() must be called beforehand; its timer fires inside the box's
 * own event loop. The title is taken from the parent screen.
 */
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace kavro;

namespace {

// Runs `answer` on the message box once it is up, as the person in front of it would.
void whenShown(const std::function<void(QMessageBox&)>& answer)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    // The answer is captured by copy because whenShown() returns before the timer fires. The timer
    // stops before answering, so one call answers one box.
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(*box);
        }
    });
    poll->start();
}

} // namespace

TEST(Dialogs, AQuestionAnswersNoUnlessYesIsChosenAndSpeaksForItsScreen)
{
    QDialog screen;
    screen.setWindowTitle(QStringLiteral("Importar Expedição "));
    screen.show();
    struct Case {
        const char* how;
        std::function<void(QMessageBox&)> answer;
        bool yes;
    };
    // Enter gives false because No is the default button; just a click on Yes gives true.
    const std::vector<Case> cases = {
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
        {"Sim", [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); }, true},
    };
    for (const Case& c : cases) {
        QString title;
        QString text;
        whenShown([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            c.answer(box);
        });
        EXPECT_EQ(ui::askQuestion(QStringLiteral("Estornar as 3 caixas expedidas do pedido 1000?"), &screen), c.yes) << c.how;
        // The screen's title ends in a space, which the box's title drops.
        EXPECT_EQ(title, "Importar Expedição") << c.how;
        EXPECT_EQ(text, "Estornar as 3 caixas expedidas do pedido 1000?") << c.how;
    }
}

TEST(Dialogs, AMessageIsTitledWithTheScreenItSpeaksFor)
{
    QDialog screen;
    screen.setWindowTitle(QStringLiteral("Importar Expedição "));
    screen.show();
    QApplication::setApplicationDisplayName(QStringLiteral("kavro-host"));
    // With no parent screen, the title falls back to the application's display name.
    const std::vector<std::pair<QWidget*, QString>> cases = {{&screen, "Importar Expedição"}, {nullptr, "kavro-host"}};
    for (const auto& [parent, expected] : cases) {
        QString title;
        whenShown([&](QMessageBox& box) {
            title = box.windowTitle();
            box.accept();
        });
        ui::showMessage(ui::MessageIcon::Information, QStringLiteral("Expedição Realizada com Sucesso!"), parent);
        EXPECT_EQ(title, expected);
    }
}
