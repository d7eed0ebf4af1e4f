-- The host's packages and procedures as server functions under their Oracle names: a
-- procedure of a package is a function named "package.procedure" in the package's schema
-- (kavro."pkg_kavro.get_empresa"()), a procedure is a function returning nothing, called with
-- select. Errors read as Oracle writes them ("ORA-20001: text"), since the host's error wording
-- expects that form.

-- RAISE_APPLICATION_ERROR(code, text): fails with exactly "ORA-20001: text" for -20001; a code
-- outside -20999..-20000 fails with Oracle's ORA-21000 instead.
create function kavro.raise_application_error(codigo numeric, texto text) returns text
    language plpgsql
as $$
begin
    if codigo is null or codigo < -20999 or codigo > -20000 then
        raise exception using
            message = 'ORA-21000: error number argument to raise_application_error of '
                      || coalesce(trunc(codigo)::bigint::text, 'NULL') || ' is out of range',
            errcode = 'P0001';
    end if;
    raise exception using message = 'ORA-' || (-trunc(codigo))::bigint || ': ' || coalesce(texto, ''), errcode = 'P0001';
end
$$;

-- One of Oracle's own errors, for statements that must fail where Oracle fails by itself:
-- kavro.raise_oracle_error(-1427, 'single-row subquery returns more than one row') fails with
-- "ORA-01427: single-row subquery returns more than one row", under the SQLSTATE the server
-- gives the same failure.
create function kavro.raise_oracle_error(codigo numeric, texto text) returns text
    language plpgsql
as $$
begin
    raise exception using
        message = 'ORA-' || lpad(abs(trunc(codigo))::bigint::text, 5, '0') || ': ' || coalesce(texto, ''),
        errcode = case abs(trunc(codigo)) when 1427 then '21000' else 'P0001' end;
end
$$;

-- The server's clock (or the fixed moment of the host setting clock_fixed), moved by the host
-- setting clock_offset_seconds; Oracle's SYSDATE, to the second.
create function kavro.sysdate() returns timestamp(0)
    language plpgsql volatile security definer set search_path = pg_catalog, pg_temp
as $$
declare
    fixo text;
    desvio text;
    momento timestamp;
begin
    select value into fixo from kavro.host_setting where upper(name) = 'CLOCK_FIXED';
    select value into desvio from kavro.host_setting where upper(name) = 'CLOCK_OFFSET_SECONDS';
    if fixo is null then
        momento := clock_timestamp()::timestamp;
    elsif fixo ~ '^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$' then
        momento := fixo::timestamp;
    else
        raise exception 'Configuração clock_fixed inválida no banco de dados do host: "%"', fixo;
    end if;
    if desvio is not null then
        if desvio !~ '^[+-]?\d{1,18}$' then
            raise exception 'Configuração clock_offset_seconds inválida no banco de dados do host: "%"', desvio;
        end if;
        momento := momento + desvio::bigint * interval '1 second';
    end if;
    return date_trunc('second', momento);
end
$$;

-- The host's error wording: a message holding an application error "ORA-20nnn: text" becomes
-- the text (its own line breaks kept; the following lines that open with an Oracle code, such as
-- "ORA-06512: at line 31", dropped, and anything before the code too); any other message comes
-- back unchanged.
create function kavro."pkg_erro.mensagem_erro"(mensagem text) returns text
    language plpgsql immutable strict
as $$
declare
    texto text;
    fim int;
begin
    texto := substring(mensagem from '(?:^|[^A-Za-z0-9])ORA-20[0-9]{3}:(.*)$');
    if texto is null then
        return mensagem;
    end if;
    if left(texto, 1) = ' ' then
        texto := substr(texto, 2);
    end if;
    fim := regexp_instr(texto, '\nORA-[0-9]{5}:');
    if fim > 0 then
        texto := left(texto, fim - 1);
        if right(texto, 1) = E'\r' then
            texto := left(texto, -1);
        end if;
    end if;
    return texto;
end
$$;

create function kavro.set_nls_parameters() returns void
    language plpgsql
as $$
begin
    perform set_config('kavro.' || lower(p.parameter), p.value, false)
       from (values ('NLS_LANGUAGE', 'BRAZILIAN PORTUGUESE'),
                    ('NLS_TERRITORY', 'BRAZIL'),
                    ('NLS_DATE_FORMAT', 'DD/MM/RRRR'),
                    ('NLS_DATE_LANGUAGE', 'BRAZILIAN PORTUGUESE'),
                    ('NLS_NUMERIC_CHARACTERS', ',.'),
                    ('NLS_CURRENCY', 'R$'),
                    ('NLS_ISO_CURRENCY', 'BRAZIL'),
                    ('NLS_SORT', 'WEST_EUROPEAN'),
                    ('NLS_COMP', 'BINARY')) p (parameter, value);
end
$$;

-- SET ROLE role IDENTIFIED BY password. The login is not a member of the module's role, so a
-- plain SET ROLE is refused; only this function enables it. kavro.abre_papel, which runs with
-- its owner's rights, checks the password against the role's salted hash (no one else reads the
-- hashes) and that the session's login is the one this host database gave the role to, then makes
-- the login a member; this function enables the role for the session, and kavro.fecha_papel
-- takes the membership back, all of it in the caller's one transaction. No other session ever
-- sees the membership: it is made and taken back before the transaction ends, and a failure
-- anywhere rolls it back with the rest. Once enabled, the role stays the session's current user
-- until it ends (the server checks membership only when a role is set).
create function kavro.abre_papel(papel text, senha text) returns name
    language plpgsql volatile security definer set search_path = pg_catalog, pg_temp
as $$
declare
    registro record;
begin
    select r.pg_role, r.usuario, r.hash into registro from kavro.host_role r where r.name = pg_catalog.upper(papel);
    if not found or registro.usuario <> session_user then
        raise exception using message = pg_catalog.format('ORA-01924: role ''%s'' not granted or does not exist', pg_catalog.upper(papel)),
                              errcode = '42704';
    end if;
    if senha is null or kavro.confere_hash(senha, registro.hash) is not true then
        raise exception using message = pg_catalog.format('ORA-01979: missing or invalid password for role ''%s''', pg_catalog.upper(papel)),
                              errcode = '28P01';
    end if;
    if not pg_catalog.pg_has_role(session_user, registro.pg_role, 'member') then
        execute pg_catalog.format('grant %I to %I', registro.pg_role, session_user);
    end if;
    return registro.pg_role;
end
$$;

create function kavro.fecha_papel(pg_papel name) returns void
    language plpgsql volatile security definer set search_path = pg_catalog, pg_temp
as $$
begin
    if exists (select 1 from kavro.host_role r where r.pg_role = pg_papel and r.usuario = session_user) then
        execute pg_catalog.format('revoke %I from %I', pg_papel, session_user);
    end if;
end
$$;

create function kavro.set_role(papel text, senha text) returns void
    language plpgsql
as $$
declare
    pg_papel name;
begin
    pg_papel := kavro.abre_papel(papel, senha);
    perform pg_catalog.set_config('role', pg_papel, false);
    perform kavro.fecha_papel(pg_papel);
end
$$;

-- Stores a role's password as a salted bcrypt hash, for the one login that may enable the role
-- (for kavro-hostdb; the owner's alone).
create function kavro.grava_senha_papel(papel text, pg_papel name, usuario name, senha text) returns void
    language plpgsql security definer set search_path = pg_catalog, pg_temp
as $$
begin
    insert into kavro.host_role (name, pg_role, usuario, hash)
    values (pg_catalog.upper(papel), pg_papel, usuario, kavro.gera_hash(senha))
    on conflict (name) do update set pg_role = excluded.pg_role, usuario = excluded.usuario, hash = excluded.hash;
end
$$;

-- The bcrypt of pgcrypto hashes and checks the role passwords, called by qualified names in
-- whichever schema the extension already lives in this database. The owner's alone.
do $$
declare
    esquema text;
begin
    select n.nspname into esquema
      from pg_extension e join pg_namespace n on n.oid = e.extnamespace
     where e.extname = 'pgcrypto';
    if esquema is null then
        create extension pgcrypto schema kavro;
        esquema := 'kavro';
    end if;
    execute format($f$
        create function kavro.gera_hash(senha text) returns text
            language sql volatile set search_path = pg_catalog, pg_temp
        as 'select %1$I.crypt(senha, %1$I.gen_salt(''bf'', 10))'$f$, esquema);
    execute format($f$
        create function kavro.confere_hash(senha text, hash text) returns boolean
            language sql stable set search_path = pg_catalog, pg_temp
        as 'select %1$I.crypt(senha, hash) = hash'$f$, esquema);
end
$$;

-- The session's current company (null until set).
create function kavro."pkg_kavro.set_empresa"(codigo numeric) returns void
    language plpgsql
as $$
begin
    perform set_config('kavro.empresa', coalesce(codigo::text, ''), false);
end
$$;

-- A company given as text must be a number, as PL/SQL converts it.
create function kavro."pkg_kavro.set_empresa"(codigo text) returns void
    language plpgsql
as $$
declare
    numero numeric;
begin
    begin
        numero := codigo::numeric;
    exception when invalid_text_representation then
        raise exception using message = 'ORA-06502: PL/SQL: numeric or value error: character to number conversion error',
                              errcode = '22P02';
    end;
    perform kavro."pkg_kavro.set_empresa"(numero);
end
$$;

create function kavro."pkg_kavro.get_empresa"() returns numeric
    language sql stable
as $$
    select nullif(current_setting('kavro.empresa', true), '')::numeric;
$$;

-- Brings an order item up to date with the boxes shipped against it. The item's row is locked
-- first: a shipment of the same item by another workstation then commits before the count
-- below is taken, and the count, taken afresh, sees its rows. It runs with its owner's rights:
-- the module's role may not change an item's totals but by this count.
create function kavro_ven."pkg_item_pedido_lote.atualiza_item_pedido"(item numeric) returns void
    language plpgsql security definer set search_path = pg_catalog, pg_temp
as $$
begin
    perform 1 from kavro_ven.item_pedido where sequencial_item_pedido = item for no key update;
    -- both totals from one pass over the item's rows
    update kavro_ven.item_pedido i
       set (quantidade_expedida, peso_expedido) = (select count(*), coalesce(sum(l.peso), 0)
                                                     from kavro_ven.item_pedido_lote l
                                                    where l.sequencial_item_pedido = item)
     where i.sequencial_item_pedido = item;
end
$$;

-- The accounting's pending inconsistencies, which the module may not read or change otherwise:
-- with the owner's rights.
create function kavro_fis."pkg_inconsistencia_contabil.grava_inconsistencia"() returns void
    language sql security definer set search_path = pg_catalog, pg_temp
as $$
    insert into kavro_fis.inconsistencia_contabilizacao
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    select codigo_empresa, data, chave, especie, documento, descricao_erro
      from kavro_fis.inconsistencia_pendente;
$$;

create function kavro_fis."pkg_inconsistencia_contabil.zera_inconsistencia"() returns void
    language sql security definer set search_path = pg_catalog, pg_temp
as $$
    delete from kavro_fis.inconsistencia_pendente;
$$;
