<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>kavro::errors::RelatorioInconsistencia</name>
    <message>
        <source>Não foi possível iniciar a impressão do relatório.</source>
        <translation>The report could not be sent to the printer.</translation>
    </message>
    <message>
        <source>Não foi possível iniciar uma nova página do relatório.</source>
        <translation>A new page of the report could not be started.</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Accounting Inconsistencies Report</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Issued:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Page:</translation>
    </message>
</context>
<context>
    <name>kavro::errors::TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical details</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>A operação foi recusada pela contabilização e nada dela foi gravado. Corrija as inconsistências contábeis e repita a operação.</source>
        <translation>Accounting refused the operation and none of it was recorded. Correct the accounting inconsistencies and repeat the operation.</translation>
    </message>
    <message>
        <source>****** Mensagem Exibida ******</source>
        <translation>****** Message Shown ******</translation>
    </message>
    <message>
        <source>****** Mensagem Técnica ******</source>
        <translation>****** Technical Message ******</translation>
    </message>
</context>
<context>
    <name>kavro::errors::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting Inconsistencies</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <translation>%1 to %2</translation>
    </message>
</context>
<context>
    <name>kavro::forms::TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insert a Title&gt;</translation>
    </message>
</context>
<context>
    <name>kavro::forms::TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
</context>
<context>
    <name>kavro::lookup::LocalizarDialog</name>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Lo&amp;wer case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Exact</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
</context>
<context>
    <name>kavro::lookup::LookupDialog</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Table</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Índice de lista fora dos limites (%1)</source>
        <translation>List index out of bounds (%1)</translation>
    </message>
</context>
<context>
    <name>kavro::lookup::SearchFields</name>
    <message>
        <source>Contendo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ends with</translation>
    </message>
</context>
<context>
    <name>kavro::lookup::TF_PesquisaGlobal</name>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Search mode:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Searches the whole contents of the field</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Searches the start of the field</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Searches the end of the field</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Índice de lista fora dos limites (%1)</source>
        <translation>List index out of bounds (%1)</translation>
    </message>
    <message>
        <source>Pesquisa: não há a coluna %1 no último registro confirmado (%2 colunas).</source>
        <translation>Search: the last confirmed record has no column %1 (%2 columns).</translation>
    </message>
    <message>
        <source>%1: Parâmetro &apos;%2&apos; não encontrado</source>
        <translation>%1: parameter &apos;%2&apos; not found</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>Error in the filter!</translation>
    </message>
</context>
<context>
    <name>kavro::lookup::TF_PesquisaGlobal2</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Lo&amp;wer case</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Exact</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
</context>
<context>
    <name>kavro::lookup::TF_PesquisaGlobal5Report</name>
    <message>
        <source>Ativos</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>Pesquisa: a consulta tem %1 colunas; a grade mostra no máximo %2.</source>
        <translation>Search: the query has %1 columns; the grid shows at most %2.</translation>
    </message>
    <message>
        <source>Pesquisa: a consulta não tem a coluna de marcação %1.</source>
        <translation>Search: the query has no selection column %1.</translation>
    </message>
    <message>
        <source>Índice de lista fora dos limites (%1)</source>
        <translation>List index out of bounds (%1)</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>Choose one of the states, &quot;Active&quot; or &quot;Inactive&quot;.</translation>
    </message>
</context>
<context>
    <name>kavro::shipping::BoxCheck</name>
    <message>
        <source> Não Disponível</source>
        <translation> Not available</translation>
    </message>
    <message>
        <source> Duplicado</source>
        <translation> Repeated</translation>
    </message>
    <message>
        <source> Pertence a Empresa </source>
        <translation> Belongs to company </translation>
    </message>
    <message>
        <source> Produto %1 não pertence ao pedido</source>
        <translation> Product %1 is not on the order</translation>
    </message>
</context>
<context>
    <name>kavro::shipping::OrderItems</name>
    <message>
        <source>%1: %2 de %3 %4</source>
        <translation>%1: %2 of %3 %4</translation>
    </message>
    <message>
        <source>caixa</source>
        <translation>box</translation>
    </message>
    <message>
        <source>caixas</source>
        <translation>boxes</translation>
    </message>
    <message>
        <source>expedida</source>
        <translation>shipped</translation>
    </message>
    <message>
        <source>expedidas</source>
        <translation>shipped</translation>
    </message>
    <message>
        <source> — %1 a mais</source>
        <translation> — %1 too many</translation>
    </message>
    <message>
        <source> — completo</source>
        <translation> — complete</translation>
    </message>
</context>
<context>
    <name>kavro::shipping::TF_ImportaExpedicaoPedido</name>
    <message>
        <source>Importar Expedição </source>
        <translation>Import Shipment </translation>
    </message>
    <message>
        <source>&amp;Validar Pedido</source>
        <translation>&amp;Validate Order</translation>
    </message>
    <message>
        <source>Validar pedido informado</source>
        <translation>Validate the order entered</translation>
    </message>
    <message>
        <source>Validar &amp;Código de Barras</source>
        <translation>Validate Bar&amp;codes</translation>
    </message>
    <message>
        <source>Validar Códigos de Barra</source>
        <translation>Validate the barcodes</translation>
    </message>
    <message>
        <source>&amp;Expedir</source>
        <translation>&amp;Ship</translation>
    </message>
    <message>
        <source>Executar Expedição</source>
        <translation>Ship the boxes</translation>
    </message>
    <message>
        <source>E&amp;stornar</source>
        <translation>Rever&amp;se</translation>
    </message>
    <message>
        <source>Executar Estorno</source>
        <translation>Reverse the shipment</translation>
    </message>
    <message>
        <source>Pedido</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>&amp;Pedido</source>
        <translation>&amp;Order</translation>
    </message>
    <message>
        <source>Romaneio</source>
        <translation>Load List</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Company Name</translation>
    </message>
    <message>
        <source>Cidade</source>
        <translation>City</translation>
    </message>
    <message>
        <source>UF</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Situação Pedido</source>
        <translation>Order Status</translation>
    </message>
    <message>
        <source>Itens Expedidos</source>
        <translation>Shipped Items</translation>
    </message>
    <message>
        <source>Itens do pedido</source>
        <translation>Order items</translation>
    </message>
    <message>
        <source>Código de &amp;Barras</source>
        <translation>&amp;Barcodes</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Caixas</source>
        <translation>Boxes</translation>
    </message>
    <message>
        <source>Peso Líquido</source>
        <translation>Net Weight</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tare</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Gross Weight</translation>
    </message>
    <message>
        <source>Expedição &amp;Realizada</source>
        <translation>&amp;Recorded Shipment</translation>
    </message>
    <message>
        <source> — expedida</source>
        <translation> — shipped</translation>
    </message>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>The server&apos;s date/time is very different from this computer&apos;s.</translation>
    </message>
    <message>
        <source>Informe um número de pedido válido</source>
        <translation>Enter a valid order number</translation>
    </message>
    <message>
        <source>Atenção! Pedido não informado</source>
        <translation>Attention! No order entered</translation>
    </message>
    <message>
        <source>Operação não permitida pedido na situação </source>
        <translation>Operation not allowed: order in status </translation>
    </message>
    <message>
        <source>Atenção Pedido não adicionado no Romaneio</source>
        <translation>Attention: order not added to a load list</translation>
    </message>
    <message>
        <source>Verificando %1...</source>
        <translation>Checking %1...</translation>
    </message>
    <message>
        <source>linha</source>
        <translation>line</translation>
    </message>
    <message>
        <source>linhas</source>
        <translation>lines</translation>
    </message>
    <message>
        <source>Linhas aceitas: %1    Linhas recusadas: %2</source>
        <translation>Lines accepted: %1    Lines refused: %2</translation>
    </message>
    <message>
        <source>    Não verificadas: %1</source>
        <translation>    Not checked: %1</translation>
    </message>
    <message>
        <source>    Expedidas: %1</source>
        <translation>    Shipped: %1</translation>
    </message>
    <message>
        <source>Valide as etiquetas antes de expedir.</source>
        <translation>Validate the labels before shipping.</translation>
    </message>
    <message>
        <source>Expedição Realizada com Sucesso!

%1 do pedido %2: peso líquido %3 kg, peso bruto %4 kg.</source>
        <translation>Shipment recorded successfully!

%1 of order %2: net weight %3 kg, gross weight %4 kg.</translation>
    </message>
    <message>
        <source>caixa expedida</source>
        <translation>box shipped</translation>
    </message>
    <message>
        <source>caixas expedidas</source>
        <translation>boxes shipped</translation>
    </message>
    <message>
        <source>Estornar a %1 caixa expedida do pedido %2?</source>
        <translation>Reverse the %1 shipped box of order %2?</translation>
    </message>
    <message>
        <source>Estornar as %1 caixas expedidas do pedido %2?</source>
        <translation>Reverse the %1 shipped boxes of order %2?</translation>
    </message>
    <message>
        <source>Estorno Realizado com Sucesso!

%1 caixa do pedido %2 voltou ao estoque.</source>
        <translation>Shipment reversed successfully!

%1 box of order %2 went back to stock.</translation>
    </message>
    <message>
        <source>Estorno Realizado com Sucesso!

%1 caixas do pedido %2 voltaram ao estoque.</source>
        <translation>Shipment reversed successfully!

%1 boxes of order %2 went back to stock.</translation>
    </message>
    <message>
        <source>Há %1 caixa aceita e não expedida no pedido %2. Fechar a tela sem expedi-la?</source>
        <translation>There is %1 accepted box not shipped on order %2. Close the screen without shipping it?</translation>
    </message>
    <message>
        <source>Há %1 caixas aceitas e não expedidas no pedido %2. Fechar a tela sem expedi-las?</source>
        <translation>There are %1 accepted boxes not shipped on order %2. Close the screen without shipping them?</translation>
    </message>
</context>
<context>
    <name>kavro::shipping::WaitPanel</name>
    <message>
        <source>Aguarde em processamento...</source>
        <translation>Please wait, processing...</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Parar a verificação (Esc): as linhas já verificadas ficam como estão</source>
        <translation>Stop the check (Esc): the lines already checked stay as they are</translation>
    </message>
    <message>
        <source>%1 de %2 linhas verificadas</source>
        <translation>%1 of %2 lines checked</translation>
    </message>
</context>
<context>
    <name>kavro::ui::ExceptionDispatch</name>
    <message>
        <source>

Falha ao exibir o erro: </source>
        <translation>

Failed to show the error: </translation>
    </message>
    <message>
        <source>Exceção desconhecida.</source>
        <translation>Unknown exception.</translation>
    </message>
</context>
<context>
    <name>kavro::ui::Localizer</name>
    <message>
        <source>Não foi possível ler o arquivo de tradução %1: %2</source>
        <translation>The translation file %1 could not be read: %2</translation>
    </message>
</context>
<context>
    <name>kavro::ui::PackTexts</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>&lt;No data to display&gt;</source>
        <translation>&lt;No data to display&gt;</translation>
    </message>
</context>
</TS>
