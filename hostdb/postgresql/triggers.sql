-- A box is shipped while a shipped-box row holds it: recording rows marks their boxes, deleting
-- the last row that holds a box makes it available again. One update per statement, over the
-- statement's rows: a shipment of thousands of boxes is one statement. The marks are the
-- triggers' alone to set: they run with the owner's rights, and the module's role may not update
-- a box.

create function kavro_ven.item_pedido_lote_expede() returns trigger
    language plpgsql security definer set search_path = pg_catalog, pg_temp
as $$
begin
    update kavro_pcp.lote_entrada l
       set expedido = 1
      from (select distinct numero_caixa from novas) n
     where l.numero_caixa = n.numero_caixa;
    return null;
end
$$;

create function kavro_ven.item_pedido_lote_devolve() returns trigger
    language plpgsql security definer set search_path = pg_catalog, pg_temp
as $$
begin
    update kavro_pcp.lote_entrada l
       set expedido = 0
      from (select distinct numero_caixa from removidas) r
     where l.numero_caixa = r.numero_caixa
       and not exists (select 1 from kavro_ven.item_pedido_lote i where i.numero_caixa = r.numero_caixa);
    return null;
end
$$;

create trigger item_pedido_lote_expede after insert on kavro_ven.item_pedido_lote
    referencing new table as novas
    for each statement execute function kavro_ven.item_pedido_lote_expede();
create trigger item_pedido_lote_devolve after delete on kavro_ven.item_pedido_lote
    referencing old table as removidas
    for each statement execute function kavro_ven.item_pedido_lote_devolve();
