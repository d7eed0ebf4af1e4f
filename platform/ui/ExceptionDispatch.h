#pragma once
// Exceptions never cross a Qt signal: every event handler runs through `guard`, which catches
// what escapes it and passes it to the application's exception handler. The silent abort (EAbort)
// ends the handler and is shown nowhere.

#include "platform/core/Exception.h"

#include <QObject>
#include <exception>
#include <functional>
#include <utility>

namespace kavro::ui {

// Receives every exception that escapes an event handler, with the object that reported it.
using ExceptionHandler = std::function<void(QObject* sender, const kavro::Exception& error)>;

// Installs the application-wide handler; an empty handler restores the default, a message box.
void setExceptionHandler(ExceptionHandler handler);
bool hasExceptionHandler();

// Passes the exception in flight to the handler: kavro exceptions as they are, other
// std::exceptions with their text, anything else as an unknown error. EAbort is dropped.
void dispatchException(QObject* sender, std::exception_ptr error);

// Runs `handler` so that nothing it throws leaves it.
template <typename Handler, typename... Args>
void runGuarded(QObject* sender, Handler&& handler, Args&&... args)
{
    try {
        std::forward<Handler>(handler)(std::forward<Args>(args)...);
    } catch (...) {
        dispatchException(sender, std::current_exception());
    }
}

// A slot wrapper: connect(button, &QAbstractButton::clicked, form, guard(form, [form]{ ... })).
template <typename Handler>
auto guard(QObject* sender, Handler handler)
{
    return [sender, handler = std::move(handler)](auto&&...) { runGuarded(sender, handler); };
}

} // namespace kavro::ui
