#pragma once
// A form's part found as a tester or a script finds it: by its component name (objectName),
// never through the form's members. A form that makes its parts on first use makes them first,
// as reaching any of them from inside would.

#include "platform/ui/FirstUse.h"

#include <QObject>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace kavro::test {

template <typename T>
T* part(const QObject& form, const char* name)
{
    // making the parts is no change a caller could see: they are made on any first reach
    if (auto* lazy = dynamic_cast<const ui::BuiltOnFirstUse*>(&form))
        const_cast<ui::BuiltOnFirstUse*>(lazy)->buildParts();
    T* found = form.findChild<T*>(QLatin1StringView(name));
    if (!found) {
        ADD_FAILURE() << form.objectName().toStdString() << " has no part named " << name << " of that kind";
        throw std::logic_error(std::string("no part named ") + name);
    }
    return found;
}

} // namespace kavro::test
