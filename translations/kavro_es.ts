<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>kavro::errors::RelatorioInconsistencia</name>
    <message>
        <source>Não foi possível iniciar a impressão do relatório.</source>
        <translation>No fue posible iniciar la impresión del informe.</translation>
    </message>
    <message>
        <source>Não foi possível iniciar uma nova página do relatório.</source>
        <translation>No fue posible iniciar una nueva página del informe.</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Relación de inconsistencias contables</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Período:</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Pág.:</translation>
    </message>
</context>
<context>
    <name>kavro::errors::TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>A operação foi recusada pela contabilização e nada dela foi gravado. Corrija as inconsistências contábeis e repita a operação.</source>
        <translation>La contabilidad rechazó la operación y no se grabó nada de ella. Corrija las inconsistencias contables y repita la operación.</translation>
    </message>
    <message>
        <source>****** Mensagem Exibida ******</source>
        <translation>****** Mensaje mostrado ******</translation>
    </message>
    <message>
        <source>****** Mensagem Técnica ******</source>
        <translation>****** Mensaje técnico ******</translation>
    </message>
</context>
<context>
    <name>kavro::errors::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias contables</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <translation>%1 a %2</translation>
    </message>
</context>
<context>
    <name>kavro::forms::TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insertar un título&gt;</translation>
    </message>
</context>
<context>
    <name>kavro::forms::TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
</context>
<context>
    <name>kavro::lookup::LocalizarDialog</name>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Busca un registro</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Buscar</translation>
    </message>
</context>
<context>
    <name>kavro::lookup::LookupDialog</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Tabla</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Índice de lista fora dos limites (%1)</source>
        <translation>Índice de lista fuera de los límites (%1)</translation>
    </message>
</context>
<context>
    <name>kavro::lookup::SearchFields</name>
    <message>
        <source>Contendo</source>
        <translation>Contiene</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Empieza por</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Termina en</translation>
    </message>
</context>
<context>
    <name>kavro::lookup::TF_PesquisaGlobal</name>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Modo de búsqueda:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Busca en todo el contenido del campo</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Empieza por</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Busca en el inicio del campo</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Termina en</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Busca en el final del campo</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>B&amp;uscar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Índice de lista fora dos limites (%1)</source>
        <translation>Índice de lista fuera de los límites (%1)</translation>
    </message>
    <message>
        <source>Pesquisa: não há a coluna %1 no último registro confirmado (%2 colunas).</source>
        <translation>Búsqueda: no existe la columna %1 en el último registro confirmado (%2 columnas).</translation>
    </message>
    <message>
        <source>%1: Parâmetro &apos;%2&apos; não encontrado</source>
        <translation>%1: parámetro &apos;%2&apos; no encontrado</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>¡Error en el filtro!</translation>
    </message>
</context>
<context>
    <name>kavro::lookup::TF_PesquisaGlobal2</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>B&amp;uscar</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Buscar</translation>
    </message>
</context>
<context>
    <name>kavro::lookup::TF_PesquisaGlobal5Report</name>
    <message>
        <source>Ativos</source>
        <translation>Activos</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactivos</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>Pesquisa: a consulta tem %1 colunas; a grade mostra no máximo %2.</source>
        <translation>Búsqueda: la consulta tiene %1 columnas; la tabla muestra como máximo %2.</translation>
    </message>
    <message>
        <source>Pesquisa: a consulta não tem a coluna de marcação %1.</source>
        <translation>Búsqueda: la consulta no tiene la columna de marca %1.</translation>
    </message>
    <message>
        <source>Índice de lista fora dos limites (%1)</source>
        <translation>Índice de lista fuera de los límites (%1)</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>Indique una de las situaciones, &quot;Activo&quot; o &quot;Inactivo&quot;.</translation>
    </message>
</context>
<context>
    <name>kavro::shipping::BoxCheck</name>
    <message>
        <source> Não Disponível</source>
        <translation> No disponible</translation>
    </message>
    <message>
        <source> Duplicado</source>
        <translation> Repetida</translation>
    </message>
    <message>
        <source> Pertence a Empresa </source>
        <translation> Pertenece a la empresa </translation>
    </message>
    <message>
        <source> Produto %1 não pertence ao pedido</source>
        <translation> El producto %1 no pertenece al pedido</translation>
    </message>
</context>
<context>
    <name>kavro::shipping::OrderItems</name>
    <message>
        <source>%1: %2 de %3 %4</source>
        <translation>%1: %2 de %3 %4</translation>
    </message>
    <message>
        <source>caixa</source>
        <translation>caja</translation>
    </message>
    <message>
        <source>caixas</source>
        <translation>cajas</translation>
    </message>
    <message>
        <source>expedida</source>
        <translation>despachada</translation>
    </message>
    <message>
        <source>expedidas</source>
        <translation>despachadas</translation>
    </message>
    <message>
        <source> — %1 a mais</source>
        <translation> — %1 de más</translation>
    </message>
    <message>
        <source> — completo</source>
        <translation> — completo</translation>
    </message>
</context>
<context>
    <name>kavro::shipping::TF_ImportaExpedicaoPedido</name>
    <message>
        <source>Importar Expedição </source>
        <translation>Importar despacho </translation>
    </message>
    <message>
        <source>&amp;Validar Pedido</source>
        <translation>&amp;Validar pedido</translation>
    </message>
    <message>
        <source>Validar pedido informado</source>
        <translation>Validar el pedido indicado</translation>
    </message>
    <message>
        <source>Validar &amp;Código de Barras</source>
        <translation>Validar &amp;códigos de barras</translation>
    </message>
    <message>
        <source>Validar Códigos de Barra</source>
        <translation>Validar los códigos de barras</translation>
    </message>
    <message>
        <source>&amp;Expedir</source>
        <translation>&amp;Despachar</translation>
    </message>
    <message>
        <source>Executar Expedição</source>
        <translation>Ejecutar el despacho</translation>
    </message>
    <message>
        <source>E&amp;stornar</source>
        <translation>Re&amp;vertir</translation>
    </message>
    <message>
        <source>Executar Estorno</source>
        <translation>Revertir el despacho</translation>
    </message>
    <message>
        <source>Pedido</source>
        <translation>Pedido</translation>
    </message>
    <message>
        <source>&amp;Pedido</source>
        <translation>&amp;Pedido</translation>
    </message>
    <message>
        <source>Romaneio</source>
        <translation>Hoja de carga</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Cliente</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Razón social</translation>
    </message>
    <message>
        <source>Cidade</source>
        <translation>Ciudad</translation>
    </message>
    <message>
        <source>UF</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Situação Pedido</source>
        <translation>Situación del pedido</translation>
    </message>
    <message>
        <source>Itens Expedidos</source>
        <translation>Artículos despachados</translation>
    </message>
    <message>
        <source>Itens do pedido</source>
        <translation>Artículos del pedido</translation>
    </message>
    <message>
        <source>Código de &amp;Barras</source>
        <translation>Códigos de &amp;barras</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Caixas</source>
        <translation>Cajas</translation>
    </message>
    <message>
        <source>Peso Líquido</source>
        <translation>Peso neto</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tara</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Peso bruto</translation>
    </message>
    <message>
        <source>Expedição &amp;Realizada</source>
        <translation>Despacho &amp;realizado</translation>
    </message>
    <message>
        <source> — expedida</source>
        <translation> — despachada</translation>
    </message>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>La fecha/hora del servidor es muy diferente de la del ordenador local.</translation>
    </message>
    <message>
        <source>Informe um número de pedido válido</source>
        <translation>Indique un número de pedido válido</translation>
    </message>
    <message>
        <source>Atenção! Pedido não informado</source>
        <translation>¡Atención! Pedido no indicado</translation>
    </message>
    <message>
        <source>Operação não permitida pedido na situação </source>
        <translation>Operación no permitida: pedido en la situación </translation>
    </message>
    <message>
        <source>Atenção Pedido não adicionado no Romaneio</source>
        <translation>Atención: pedido no añadido a la hoja de carga</translation>
    </message>
    <message>
        <source>Verificando %1...</source>
        <translation>Verificando %1...</translation>
    </message>
    <message>
        <source>linha</source>
        <translation>línea</translation>
    </message>
    <message>
        <source>linhas</source>
        <translation>líneas</translation>
    </message>
    <message>
        <source>Linhas aceitas: %1    Linhas recusadas: %2</source>
        <translation>Líneas aceptadas: %1    Líneas rechazadas: %2</translation>
    </message>
    <message>
        <source>    Não verificadas: %1</source>
        <translation>    Sin verificar: %1</translation>
    </message>
    <message>
        <source>    Expedidas: %1</source>
        <translation>    Despachadas: %1</translation>
    </message>
    <message>
        <source>Valide as etiquetas antes de expedir.</source>
        <translation>Valide las etiquetas antes de despachar.</translation>
    </message>
    <message>
        <source>Expedição Realizada com Sucesso!

%1 do pedido %2: peso líquido %3 kg, peso bruto %4 kg.</source>
        <translation>¡Despacho realizado con éxito!

%1 del pedido %2: peso neto %3 kg, peso bruto %4 kg.</translation>
    </message>
    <message>
        <source>caixa expedida</source>
        <translation>caja despachada</translation>
    </message>
    <message>
        <source>caixas expedidas</source>
        <translation>cajas despachadas</translation>
    </message>
    <message>
        <source>Estornar a %1 caixa expedida do pedido %2?</source>
        <translation>¿Revertir la %1 caja despachada del pedido %2?</translation>
    </message>
    <message>
        <source>Estornar as %1 caixas expedidas do pedido %2?</source>
        <translation>¿Revertir las %1 cajas despachadas del pedido %2?</translation>
    </message>
    <message>
        <source>Estorno Realizado com Sucesso!

%1 caixa do pedido %2 voltou ao estoque.</source>
        <translation>¡Reversión realizada con éxito!

%1 caja del pedido %2 volvió al inventario.</translation>
    </message>
    <message>
        <source>Estorno Realizado com Sucesso!

%1 caixas do pedido %2 voltaram ao estoque.</source>
        <translation>¡Reversión realizada con éxito!

%1 cajas del pedido %2 volvieron al inventario.</translation>
    </message>
    <message>
        <source>Há %1 caixa aceita e não expedida no pedido %2. Fechar a tela sem expedi-la?</source>
        <translation>Hay %1 caja aceptada y no despachada en el pedido %2. ¿Cerrar la pantalla sin despacharla?</translation>
    </message>
    <message>
        <source>Há %1 caixas aceitas e não expedidas no pedido %2. Fechar a tela sem expedi-las?</source>
        <translation>Hay %1 cajas aceptadas y no despachadas en el pedido %2. ¿Cerrar la pantalla sin despacharlas?</translation>
    </message>
</context>
<context>
    <name>kavro::shipping::WaitPanel</name>
    <message>
        <source>Aguarde em processamento...</source>
        <translation>Espere, procesando...</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Parar a verificação (Esc): as linhas já verificadas ficam como estão</source>
        <translation>Detener la verificación (Esc): las líneas ya verificadas quedan como están</translation>
    </message>
    <message>
        <source>%1 de %2 linhas verificadas</source>
        <translation>%1 de %2 líneas verificadas</translation>
    </message>
</context>
<context>
    <name>kavro::ui::ExceptionDispatch</name>
    <message>
        <source>

Falha ao exibir o erro: </source>
        <translation>

Fallo al mostrar el error: </translation>
    </message>
    <message>
        <source>Exceção desconhecida.</source>
        <translation>Excepción desconocida.</translation>
    </message>
</context>
<context>
    <name>kavro::ui::Localizer</name>
    <message>
        <source>Não foi possível ler o arquivo de tradução %1: %2</source>
        <translation>No fue posible leer el archivo de traducción %1: %2</translation>
    </message>
</context>
<context>
    <name>kavro::ui::PackTexts</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rehacer</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cor&amp;tar</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Pegar</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Eliminar</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Seleccionar &amp;todo</translation>
    </message>
    <message>
        <source>&lt;No data to display&gt;</source>
        <translation>&lt;No hay datos para mostrar&gt;</translation>
    </message>
</context>
</TS>
