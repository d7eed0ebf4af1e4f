#pragma once
// The payments library's start-up and closing steps for the field map: build the five lists
// in order, and free them (each correspondence, then the list) in the same order. Called by
// the library alone; callers read the lists through <kavro/payments/UDeDadosParaJSON.h>.

namespace kavro::slips {

void CriarListasCampos();
void LiberarListasCampos();

} // namespace kavro::slips
