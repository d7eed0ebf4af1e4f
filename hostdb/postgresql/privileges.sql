-- The role kavro_user holds every privilege the module needs. The host's users do not inherit
-- it: they reach it by SET ROLE with its password (kavro.set_role). The tables behind the
-- session views, the role hashes and the host settings are the owner's alone.

grant usage on schema kavro, kavro_ven, kavro_fin, kavro_fis, kavro_pcp, kavro_mat to kavro_user;
grant select, insert, update, delete on all tables in schema kavro_ven, kavro_fin, kavro_fis, kavro_pcp, kavro_mat
    to kavro_user;
grant usage, select on sequence kavro_ven.sq_item_pedido_lote to kavro_user;
grant select on kavro.dual, kavro.nls_session_parameters, kavro.session_roles to kavro_user;
grant select, insert, update, delete on kavro.kavro_session to kavro_user;
-- the session's own selection table is a temporary one
do $$ begin execute format('grant temporary on database %I to kavro_user', current_database()); end $$;

revoke all on all functions in schema kavro, kavro_ven, kavro_fis from public;
grant execute on all functions in schema kavro, kavro_ven, kavro_fis to kavro_user;
revoke execute on function kavro.grava_senha_papel(text, name, text) from kavro_user;

-- What a session needs before SET ROLE: to enable the role, and to clear what ended sessions left.
grant usage on schema kavro to public;
grant select on kavro.session_roles to public;
grant execute on function kavro.sessao(), kavro.set_role(text, text), kavro.confere_papel(text, text),
                          kavro.limpa_sessoes_encerradas()
    to public;
