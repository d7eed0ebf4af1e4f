declare
v_etiquetas number := 0;
begin
for reg in (
select l.id_lote_entrada
,l.codigo_almoxarifado
,l.peso
,l.numero_caixa
,l.sequencial_produto
,l.data_impressa
,1 quantidade
,l.tara_total
,(select ip.sequencial_item_pedido
from kavro_ven.item_pedido ip
,kavro_ven.pedido p
where ip.sequencial_pedido = p.sequencial_pedido
and ip.sequencial_produto = l.sequencial_produto
and ip.sequencial_pedido = :sequencial_pedido
) sequencial_item_pedido
,count(*) over() quantidade_etiquetas
,(select count(*) from kavro.clausula_in) quantidade_importada
,p.codigo_produto
,p.descricao
from kavro_pcp.lote_entrada l
,kavro.clausula_in c
,kavro_ven.produto p
where lpad(TRIM(c.caracter),12,'0') = l.numero_caixa
and l.expedido = 0
and l.cancelado = 0
and l.sequencial_produto = p.sequencial_produto
) loop
v_etiquetas := v_etiquetas + 1;
if reg.quantidade_importada <> reg.quantidade_etiquetas then
RAISE_APPLICATION_ERROR(-20001,'ATENÇÃO QUANTIDADE DE ETIQUETAS INFORMADA DIFERENTE DA QUANTIDADE DE ETIQUETAS DISPONÍVEL NO SISTEMA!');
end if;
if reg.sequencial_item_pedido is null then
RAISE_APPLICATION_ERROR(-20001,'ATENÇÃO ITEM PEDIDO NÃO LOCALIZADO PARA O PRODUTO '||REG.CODIGO_PRODUTO||' - '||REG.DESCRICAO||'!');
end if;
insert into kavro_ven.item_pedido_lote
( id_item_pedido_lote
,sequencial_item_pedido
,id_lote
,peso
,numero_caixa
,data_producao
,sequencial_produto
,quantidade
,data_movimentacao
,codigo_almoxarifado
,nome_terminal
,tara
)values
(kavro_ven.sq_item_pedido_lote.nextval
,reg.sequencial_item_pedido
,reg.numero_caixa
,reg.peso
,reg.numero_caixa
,reg.data_impressa
,reg.sequencial_produto
,reg.quantidade
,sysdate
,reg.codigo_almoxarifado
,'Importacao Expedicao'
,reg.tara_total
);
insert into kavro.clausula_in c
(numero
,chave
)values
(reg.sequencial_item_pedido
,2);
end loop;
if v_etiquetas = 0 then
RAISE_APPLICATION_ERROR(-20001,'ATENÇÃO NENHUMA ETIQUETA INFORMADA ESTÁ DISPONÍVEL NO SISTEMA!');
end if;
for reg2 in (select distinct numero from kavro.clausula_in c where c.chave = 2) loop
kavro_ven.pkg_item_pedido_lote.atualiza_item_pedido(reg2.numero);
end loop;
commit;
end;
