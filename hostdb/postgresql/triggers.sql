-- A box is shipped while a shipped-box row holds it: recording the row marks the box, deleting
-- the last row that holds it makes it available again.

create function kavro_ven.item_pedido_lote_expede() returns trigger
    language plpgsql
as $$
begin
    update kavro_pcp.lote_entrada set expedido = 1 where numero_caixa = new.numero_caixa;
    return null;
end
$$;

create function kavro_ven.item_pedido_lote_devolve() returns trigger
    language plpgsql
as $$
begin
    update kavro_pcp.lote_entrada
       set expedido = 0
     where numero_caixa = old.numero_caixa
       and not exists (select 1 from kavro_ven.item_pedido_lote i where i.numero_caixa = old.numero_caixa);
    return null;
end
$$;

create trigger item_pedido_lote_expede after insert on kavro_ven.item_pedido_lote
    for each row execute function kavro_ven.item_pedido_lote_expede();
create trigger item_pedido_lote_devolve after delete on kavro_ven.item_pedido_lote
    for each row execute function kavro_ven.item_pedido_lote_devolve();
