#pragma once
// An error worded for the user: what to do, in Portuguese ("Informe um número de pedido
// válido"). The technical cause behind it travels along for the error window's technical copy,
// so nothing is lost to whoever has to look into it.

#include "platform/core/Exception.h"

namespace kavro::ui {

class EUserError : public kavro::Exception {
public:
    EUserError(QString message, QString technical) : Exception(std::move(message)), technical_(std::move(technical)) {}
    const QString& technical() const noexcept { return technical_; }

private:
    QString technical_;
};

} // namespace kavro::ui
