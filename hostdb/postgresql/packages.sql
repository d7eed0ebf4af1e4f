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
    language plpgsql volatile security definer set search_path = pg_catalog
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

-- SET ROLE role IDENTIFIED BY password: the password is checked against the role's salted hash
-- by a function of the owner (no one else reads the hashes), then the role is enabled alone for
-- this session. The server itself still requires the session's user to be a member of it.
create function kavro.confere_papel(papel text, senha text) returns name
    language plpgsql stable security definer set search_path = pg_catalog
as $$
declare
    registro record;
begin
    select r.pg_role, r.hash into registro from kavro.host_role r where r.name = upper(papel);
    if not found then
        raise exception using message = format('ORA-01924: role ''%s'' not granted or does not exist', upper(papel)),
                              errcode = '42704';
    end if;
    if senha is null or crypt(senha, registro.hash) <> registro.hash then
        raise exception using message = format('ORA-01979: missing or invalid password for role ''%s''', upper(papel)),
                              errcode = '28P01';
    end if;
    return registro.pg_role;
end
$$;

create function kavro.set_role(papel text, senha text) returns void
    language plpgsql
as $$
begin
    perform set_config('role', kavro.confere_papel(papel, senha), false);
end
$$;

-- Stores a role's password as a salted bcrypt hash (for kavro-hostdb; the owner's alone).
create function kavro.grava_senha_papel(papel text, pg_papel name, senha text) returns void
    language plpgsql security definer set search_path = pg_catalog
as $$
begin
    insert into kavro.host_role (name, pg_role, hash)
    values (upper(papel), pg_papel, crypt(senha, gen_salt('bf', 10)))
    on conflict (name) do update set pg_role = excluded.pg_role, hash = excluded.hash;
end
$$;

-- The bcrypt of pgcrypto hashes and checks the role passwords; the two functions find it in
-- whichever schema the extension already lives in this database.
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
    execute format('alter function kavro.confere_papel(text, text) set search_path = pg_catalog, %I', esquema);
    execute format('alter function kavro.grava_senha_papel(text, name, text) set search_path = pg_catalog, %I', esquema);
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
-- below is taken, and the count, taken afresh, sees its rows.
create function kavro_ven."pkg_item_pedido_lote.atualiza_item_pedido"(item numeric) returns void
    language plpgsql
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

create function kavro_fis."pkg_inconsistencia_contabil.grava_inconsistencia"() returns void
    language sql
as $$
    insert into kavro_fis.inconsistencia_contabilizacao
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    select codigo_empresa, data, chave, especie, documento, descricao_erro
      from kavro_fis.inconsistencia_pendente;
$$;

create function kavro_fis."pkg_inconsistencia_contabil.zera_inconsistencia"() returns void
    language sql
as $$
    delete from kavro_fis.inconsistencia_pendente;
$$;
