-- Who may do what. @usuario@ is this host database's login, @papel@ the module's role; the tool
-- puts their names in. Nothing is anyone's by default: the schemas, the functions and the
-- database itself are closed to everyone, then each of the two gets what it needs.

do $$
begin
    execute format('revoke all on database %I from public', current_database());
    execute format('grant connect on database %I to @usuario@', current_database());
    -- the session's own selection table and the shipment's scratch table are temporary ones
    execute format('grant temporary on database %I to @papel@', current_database());
end
$$;
revoke all on schema kavro, kavro_ven, kavro_fin, kavro_fis, kavro_pcp, kavro_mat from public;
revoke all on all functions in schema kavro, kavro_ven, kavro_fis from public;

-- The login, before the role: to enable the role with its password, and to clear what ended
-- sessions left. It reads and changes none of the host's data.
grant usage on schema kavro to @usuario@;
grant select on kavro.session_roles to @usuario@;
grant execute on function kavro.set_role(text, text), kavro.abre_papel(text, text), kavro.fecha_papel(name),
                          kavro.limpa_sessoes_encerradas()
    to @usuario@;

-- The module's role: what the module's statements read and write, column by column, and the
-- functions they call. Changes the statements make through those functions (an item's totals,
-- a box's shipped mark, the accounting's pending inconsistencies) are the functions' alone.
grant usage on schema kavro, kavro_ven, kavro_fin, kavro_fis, kavro_pcp, kavro_mat to @papel@;
grant select on kavro.dual, kavro.nls_session_parameters, kavro.session_roles to @papel@;
grant select, insert, delete on kavro.kavro_session to @papel@;
grant execute on function kavro.sessao(), kavro.prepara_clausula_in(), kavro.trunca_temporaria_grande(text), kavro.sysdate(),
                          kavro.raise_application_error(numeric, text), kavro.raise_oracle_error(numeric, text),
                          kavro."pkg_erro.mensagem_erro"(text), kavro.set_nls_parameters(),
                          kavro.set_role(text, text), kavro.abre_papel(text, text), kavro.fecha_papel(name),
                          kavro."pkg_kavro.set_empresa"(numeric), kavro."pkg_kavro.set_empresa"(text),
                          kavro."pkg_kavro.get_empresa"(),
                          kavro_ven."pkg_item_pedido_lote.atualiza_item_pedido"(numeric),
                          kavro_fis."pkg_inconsistencia_contabil.grava_inconsistencia"(),
                          kavro_fis."pkg_inconsistencia_contabil.zera_inconsistencia"()
    to @papel@;

grant select (sequencial_pedido, sequencial_romaneio, codigo_empresa, situacao, codigo_cliente)
    on kavro_ven.pedido to @papel@;
grant select (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade, quantidade_expedida)
    on kavro_ven.item_pedido to @papel@;
grant select on kavro_ven.produto to @papel@;
grant select (sequencial_item_pedido, numero_caixa, peso, tara), insert, delete
    on kavro_ven.item_pedido_lote to @papel@;
grant usage on sequence kavro_ven.sq_item_pedido_lote to @papel@;
-- the order's customer, and the customer lookups' active flag
grant select (codigo_cliente, razao_social, cidade, uf, ativo) on kavro_fin.cliente to @papel@;
grant select (codigo_empresa, razao_social) on kavro_fis.empresa to @papel@;
grant select, delete on kavro_fis.inconsistencia_contabilizacao to @papel@;
grant select (codigo_almoxarifado, codigo_empresa) on kavro_mat.almoxarifado to @papel@;

-- A shipment and a reversal lock the boxes they name (select ... for update), which the server
-- allows only to a role that may update the table. The role gets that one column, and the
-- table's row security refuses every row it would write: the boxes' marks change only through
-- the shipped-box triggers, which run with the owner's rights (and the owner is not subject to
-- the table's row security).
grant select, update (expedido) on kavro_pcp.lote_entrada to @papel@;
alter table kavro_pcp.lote_entrada enable row level security;
create policy modulo_le on kavro_pcp.lote_entrada for select to @papel@ using (true);
create policy modulo_trava on kavro_pcp.lote_entrada for update to @papel@ using (true) with check (false);
