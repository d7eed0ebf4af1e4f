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

-- A shipped box's row names an order item that exists, for as long as the row does: what a
-- foreign key keeps, checked once per statement instead of once per row. A shipment of 5,000
-- boxes names a handful of items; a key looked its item up and locked it 5,000 times, a fifth of
-- the shipment's time on the server.
-- The statement's items are locked in the order of their numbers, as every block locks items,
-- and written back unchanged. A session that removes one of them, or gives it another number,
-- waits for this transaction and then meets the version it wrote: read committed, it sees this
-- transaction's rows and the item's trigger below refuses it; repeatable read, it fails to
-- serialize, as it would against a foreign key. An item that is not there, or that a session
-- removed while this one waited, is refused with a foreign key's error.
create function kavro_ven.item_pedido_lote_confere_item() returns trigger
    language plpgsql security definer set search_path = pg_catalog, pg_temp
as $$
declare
    itens numeric[];
    escritos bigint;
    faltante numeric;
begin
    -- the statement's items, taken once from its rows (each statement below reading the rows
    -- again cost as much as the rest of the check)
    select pg_catalog.array_agg(d.sequencial_item_pedido) into itens
      from (select distinct n.sequencial_item_pedido from novas n) d;
    perform 1
       from kavro_ven.item_pedido i
      where i.sequencial_item_pedido = any (itens)
      order by i.sequencial_item_pedido
        for no key update;
    update kavro_ven.item_pedido i
       set quantidade_expedida = i.quantidade_expedida
     where i.sequencial_item_pedido = any (itens);
    -- an item is missing exactly when fewer were written than named; only then is it looked for
    get diagnostics escritos = row_count;
    if escritos < coalesce(pg_catalog.cardinality(itens), 0) then
        select x into faltante
          from pg_catalog.unnest(itens) x
         where not exists (select 1 from kavro_ven.item_pedido i where i.sequencial_item_pedido = x)
         limit 1;
        raise foreign_key_violation
            using message = pg_catalog.format('kavro_ven.item_pedido_lote: o item de pedido %s não existe', faltante);
    end if;
    return null;
end
$$;

-- An item keeps its number while shipped boxes name it, and goes only once they are gone.
create function kavro_ven.item_pedido_confere_caixas() returns trigger
    language plpgsql security definer set search_path = pg_catalog, pg_temp
as $$
begin
    if tg_op = 'TRUNCATE' then
        if exists (select 1 from kavro_ven.item_pedido_lote) then
            raise foreign_key_violation
                using message = 'kavro_ven.item_pedido: há caixas expedidas em kavro_ven.item_pedido_lote; esvazie-a antes';
        end if;
    elsif exists (select 1 from kavro_ven.item_pedido_lote l where l.sequencial_item_pedido = old.sequencial_item_pedido)
          and not exists (select 1 from kavro_ven.item_pedido i where i.sequencial_item_pedido = old.sequencial_item_pedido) then
        raise foreign_key_violation
            using message = pg_catalog.format('kavro_ven.item_pedido: o item de pedido %s tem caixas expedidas em '
                                              'kavro_ven.item_pedido_lote', old.sequencial_item_pedido);
    end if;
    return null;
end
$$;

-- Two triggers for the one check: a trigger with a transition table answers one kind of change.
create trigger item_pedido_lote_confere_item after insert on kavro_ven.item_pedido_lote
    referencing new table as novas
    for each statement execute function kavro_ven.item_pedido_lote_confere_item();
create trigger item_pedido_lote_confere_item_alterado after update on kavro_ven.item_pedido_lote
    referencing new table as novas
    for each statement execute function kavro_ven.item_pedido_lote_confere_item();
create trigger item_pedido_confere_caixas after delete on kavro_ven.item_pedido
    for each row execute function kavro_ven.item_pedido_confere_caixas();
create trigger item_pedido_confere_caixas_numero after update of sequencial_item_pedido on kavro_ven.item_pedido
    for each row when (old.sequencial_item_pedido is distinct from new.sequencial_item_pedido)
    execute function kavro_ven.item_pedido_confere_caixas();
create trigger item_pedido_confere_caixas_esvaziada before truncate on kavro_ven.item_pedido
    for each statement execute function kavro_ven.item_pedido_confere_caixas();
