-- What belongs to one database session, as an Oracle session's own: the hand-over rows, the
-- selection table, the current company, the national-language settings and the enabled role.
-- The rows of every session share one table each, keyed by the session, and a session reads and
-- writes them through a view that shows it its own rows alone. The tables are unlogged: the
-- sessions' scratch rows are not worth the write-ahead log, and a crash, which ends every
-- session, empties them.

-- The key of this session: the backend's process id and a random part, drawn at the first use
-- and kept in the session's settings. A first use that is rolled back draws again; nothing it
-- wrote under the old key was kept either.
create function kavro.sessao() returns text
    language plpgsql stable
as $$
declare
    chave text := current_setting('kavro.sessao', true);
begin
    if chave is null or chave = '' then
        chave := pg_backend_pid() || '.' || gen_random_uuid();
        perform set_config('kavro.sessao', chave, false);
    end if;
    return chave;
end
$$;

create unlogged table kavro.kavro_session_sessoes (
    sessao text not null default kavro.sessao(),
    name varchar(200),
    c_value varchar(4000),
    n_value numeric,
    d_value timestamp(0));
create index kavro_session_sessoes_sessao on kavro.kavro_session_sessoes (sessao);
create view kavro.kavro_session with (security_barrier) as
    select name, c_value, n_value, d_value
      from kavro.kavro_session_sessoes
     where sessao = kavro.sessao();

-- ordem: the order in which the session wrote its rows, as a fresh Oracle table reads them.
create unlogged table kavro.clausula_in_sessoes (
    sessao text not null default kavro.sessao(),
    ordem bigint generated always as identity,
    caracter varchar(4000),
    numero numeric,
    chave numeric);
create index clausula_in_sessoes_sessao on kavro.clausula_in_sessoes (sessao, ordem);
create view kavro.clausula_in with (security_barrier) as
    select caracter, numero, chave, ordem
      from kavro.clausula_in_sessoes
     where sessao = kavro.sessao();

-- Rows of sessions that have ended: a key starts with its backend's process id, and no running
-- backend has the id of a session that is over. The host clears them when it logs in.
create function kavro.limpa_sessoes_encerradas() returns void
    language sql security definer set search_path = pg_catalog
as $$
    delete from kavro.kavro_session_sessoes s
     where not exists (select 1 from pg_stat_activity a where a.pid = split_part(s.sessao, '.', 1)::int);
    delete from kavro.clausula_in_sessoes s
     where not exists (select 1 from pg_stat_activity a where a.pid = split_part(s.sessao, '.', 1)::int);
$$;

-- Oracle's NLS_SESSION_PARAMETERS: a new session has Oracle's American defaults until
-- kavro.set_nls_parameters sets the host's.
create view kavro.nls_session_parameters as
    select p.parameter::varchar(30) as parameter,
           coalesce(nullif(current_setting('kavro.' || lower(p.parameter), true), ''), p.padrao)::varchar(64) as value
      from (values ('NLS_LANGUAGE', 'AMERICAN'),
                   ('NLS_TERRITORY', 'AMERICA'),
                   ('NLS_DATE_FORMAT', 'DD-MON-RR'),
                   ('NLS_DATE_LANGUAGE', 'AMERICAN'),
                   ('NLS_NUMERIC_CHARACTERS', '.,'),
                   ('NLS_CURRENCY', '$'),
                   ('NLS_ISO_CURRENCY', 'AMERICA'),
                   ('NLS_SORT', 'BINARY'),
                   ('NLS_COMP', 'BINARY')) p (parameter, padrao);

-- Oracle's SESSION_ROLES: the role kavro.set_role enabled, if any.
create view kavro.session_roles as
    select upper(current_user::text)::varchar(128) as role
     where current_user <> session_user;
