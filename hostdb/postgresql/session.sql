-- What belongs to one database session, as an Oracle session's own: the hand-over rows, the
-- selection table, the current company, the national-language settings and the enabled role.
-- The hand-over rows of every session share one table, keyed by the session, which a session
-- reads and writes through a view that shows it its own rows alone; the table is unlogged: the
-- rows are not worth the write-ahead log, and a crash, which ends every session, empties them.
-- The selection table is each session's own temporary table (kavro.prepara_clausula_in).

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

-- Oracle's global temporary table clausula_in, where a session lists the boxes (or keys) a
-- statement is about: on the server each session's own temporary table pg_temp.clausula_in,
-- made by this function at the session's first use and gone with the session. A check or a
-- shipment empties and rewrites the session's rows; in a table the sessions shared, every
-- workstation's rewrites left dead rows and index pages that the others' inserts waited on.
-- A session's own table costs the others nothing: no shared pages, index or lock, no
-- write-ahead log. Its owner is the role the session uses when it makes it (the module makes it
-- with its role enabled). ordem: the order in which the session wrote its rows.
create function kavro.prepara_clausula_in() returns void
    language plpgsql security invoker
as $$
begin
    if pg_catalog.to_regclass('pg_temp.clausula_in') is null then
        create temporary table clausula_in (
            caracter varchar(4000),
            numero numeric,
            chave numeric,
            ordem bigint generated always as identity);
    end if;
end
$$;

-- Truncates one of the session's own temporary tables (the selection table, the shipment's
-- scratch table) once its file has grown past 256 kB; the statement that calls it deletes the
-- rows next, which costs nothing more once the table is truncated. Truncating gives the table a
-- new file: it rewrites the table's rows of pg_class, which every session of the server shares,
-- tells every other session to forget what it knew of the table, and the session's prepared
-- statements on it are planned again. With tens of workstations checking and shipping, that was
-- a fifth of the server's work. Deleting writes nothing of the catalog, but no autovacuum visits a
-- temporary table, so the deleted rows stay in its file, and every later scan reads past them:
-- never more than 32 pages of them. A workstation shipping orders of 50 boxes truncates about once
-- in 25 shipments.
create function kavro.trunca_temporaria_grande(tabela text) returns void
    language plpgsql security invoker
as $$
declare
    alvo regclass := pg_catalog.to_regclass(tabela);
begin
    if alvo is null or not exists (select 1
                                     from pg_catalog.pg_class c
                                    where c.oid = alvo
                                      and c.relnamespace = pg_catalog.pg_my_temp_schema()) then
        raise exception 'kavro.trunca_temporaria_grande: % não é uma tabela temporária desta sessão', tabela;
    end if;
    if pg_catalog.pg_relation_size(alvo) > 262144 then
        execute pg_catalog.format('truncate %s', alvo);
    end if;
end
$$;

-- Hand-over rows of sessions that have ended: a key starts with its backend's process id, and no
-- running backend has the id of a session that is over. The host clears them when it logs in.
-- It runs with its owner's rights, so every name is qualified and pg_temp is searched last: a
-- caller's temporary table never stands in for the server's view of its sessions.
create function kavro.limpa_sessoes_encerradas() returns void
    language sql security definer set search_path = pg_catalog, pg_temp
as $$
    delete from kavro.kavro_session_sessoes s
     where not exists (select 1
                         from pg_catalog.pg_stat_activity a
                        where a.pid = pg_catalog.split_part(s.sessao, '.', 1)::int);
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

-- Oracle's SESSION_ROLES: the role kavro.set_role enabled, if any, under the host's name for it.
-- The view reads the owner's table of roles; it shows a role's name, never its hash.
create view kavro.session_roles as
    select r.name::varchar(128) as role
      from kavro.host_role r
     where r.pg_role = current_user
       and current_user <> session_user;
