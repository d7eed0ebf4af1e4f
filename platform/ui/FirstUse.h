#pragma once
// Forms that the module makes when it loads but that most sessions never show (the lookup
// dialogs, the error window) make their child widgets when they are first needed: when first
// polished (which every showing does first, and ensurePolished() asks for) or when a caller
// first reaches one of them. Each
// child is a FirstUse<T> member under the name the system has always given it; reading it makes
// the form's parts, so a caller never sees a missing widget.

#include <QEvent>

namespace kavro::ui {

class BuiltOnFirstUse {
public:
    // Makes the form's parts unless they are made already.
    void buildParts()
    {
        if (built_)
            return;
        built_ = true;
        makeParts();
    }
    bool partsBuilt() const { return built_; }

protected:
    BuiltOnFirstUse() = default;
    ~BuiltOnFirstUse() = default;
    BuiltOnFirstUse(const BuiltOnFirstUse&) = delete;
    BuiltOnFirstUse& operator=(const BuiltOnFirstUse&) = delete;

    // Makes the child widgets and wires them; runs once. A part read while this runs is the one
    // already made (or null, as a plain member would be).
    virtual void makeParts() = 0;

    // For the form's event(): true when the event is to go no further. Qt asks every new
    // widget to polish itself once the event loop runs; a form not yet needed waits for its
    // first showing instead, which polishes it, and its parts are made as it is polished.
    bool polishOnFirstUse(const QEvent* event)
    {
        if (event->type() == QEvent::PolishRequest && !built_)
            return true;
        if (event->type() == QEvent::Polish)
            buildParts();
        return false;
    }

private:
    bool built_ = false;
};

// One child of a BuiltOnFirstUse form. The form owns the widget through Qt's parent; this
// only refers to it.
template <typename T>
class FirstUse {
public:
    explicit FirstUse(BuiltOnFirstUse* form) : form_(form) {}
    FirstUse(const FirstUse&) = delete;
    FirstUse& operator=(const FirstUse&) = delete;

    FirstUse& operator=(T* part)
    {
        part_ = part;
        return *this;
    }

    T* get() const
    {
        form_->buildParts();
        return part_;
    }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }

private:
    BuiltOnFirstUse* form_;
    T* part_ = nullptr;
};

} // namespace kavro::ui
