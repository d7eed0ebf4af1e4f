#pragma once
// The shipping screen shown on a demo host database, as the operator finds it: active, with the
// focus where the screen puts it, its messages, questions and sounds answered and recorded.

#include "ShippingFixture.h"

#include "platform/ui/CxMemo.h"
#include "platform/ui/ExceptionDispatch.h"
#include "platform/ui/Sounds.h"
#include "screens/shipping_import/U_ImportaExpedicaoPedido.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <vector>

namespace kavro::test {

// Also notes whether the wait panel was up when a message box came.
class PanelAwareResponder : public RecordingResponder {
public:
    void message(ui::MessageIcon icon, const QString& text) override
    {
        RecordingResponder::message(icon, text);
        panelShown.push_back(panel && panel->isVisible());
    }
    QWidget* panel = nullptr;
    std::vector<bool> panelShown;
};

// The sounds the screen asks for, in their order (a test machine has no sound card).
class SoundRecorder : public ui::SoundOutput {
public:
    SoundRecorder() { previous_ = ui::setSoundOutput(this); }
    ~SoundRecorder() override { ui::setSoundOutput(previous_); }
    void play(ui::Sound sound) override { played.push_back(sound); }

    std::vector<ui::Sound> played;

private:
    ui::SoundOutput* previous_;
};

class ShippingScreenFixture : public ShippingFixture {
protected:
    void SetUp() override
    {
        ShippingFixture::SetUp();
        ui::setExceptionHandler([this](QObject*, const Exception& e) { errors << e.message(); });
        form = std::make_unique<shipping::TF_ImportaExpedicaoPedido>();
        responder.panel = form->findChild<QWidget*>("pnlProcessamento");
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override
    {
        form.reset();
        ui::setExceptionHandler({});
    }

    template <typename T = QWidget>
    T* widget(const char* name) const
    {
        T* found = form->findChild<T*>(QLatin1StringView(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QToolButton* button(const char* name) const { return widget<QToolButton>(name); }
    void click(const char* name) const { button(name)->click(); }
    bool enabled(const char* name) const { return button(name)->isEnabled(); }
    ui::CxMemo* memo() const { return widget<ui::CxMemo>("cxMemoCodigoBarras"); }
    QString focusName() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("<nada>");
    }

    void validate(const QString& pedido)
    {
        widget<QLineEdit>("EdtPedido")->setText(pedido);
        click("bValidaPedido");
    }
    // Lines put into the memo (not typed, not pasted) and checked by the button.
    void check(const QStringList& lines)
    {
        memo()->setLines(lines);
        click("bValidaCodigoBarras");
    }
    // What a hand scanner does: types the code and Enter, each key going to whatever has the
    // focus when it arrives, as the window system delivers them.
    void scan(const QString& code) const
    {
        for (const QChar c : code)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    QStringList selection() const { return selectionRows("'[' || caracter || ']'"); }
    QString counts() const { return widget<QLabel>("lblResultadoEtiquetas")->text(); }
    std::vector<ui::LineState> states() const
    {
        std::vector<ui::LineState> all;
        for (int i = 0; i < memo()->lineCount(); ++i)
            all.push_back(memo()->lineState(i));
        return all;
    }

    PanelAwareResponder responder;
    SoundRecorder sounds;
    QStringList errors;
    std::unique_ptr<shipping::TF_ImportaExpedicaoPedido> form;
};

} // namespace kavro::test
