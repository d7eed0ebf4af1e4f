begin
for reg in (select ipl.*
from kavro_ven.item_pedido_lote ipl
,kavro_ven.item_pedido ip
where ipl.sequencial_item_pedido = ip.sequencial_item_pedido
and ip.sequencial_pedido = :sequencial_pedido) loop
delete from kavro_ven.item_pedido_lote ipp
where ipp.id_item_pedido_lote = reg.id_item_pedido_lote;
end loop;
for reg in (select ip.sequencial_item_pedido
from kavro_ven.item_pedido ip
where ip.sequencial_pedido = :sequencial_pedido) loop
kavro_ven.Pkg_Item_Pedido_Lote.atualiza_item_pedido(reg.sequencial_item_pedido);
end loop;
commit;
end;
