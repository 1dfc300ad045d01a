-- Sets made before passwords were hashed in the database lack the hashing function that
-- later scripts and the reset's seed rows call: the same definition as the empty set's.
create extension if not exists pgcrypto
GO
create or replace function HashPassword(typed text) returns text
language sql volatile as $$ select crypt(typed, gen_salt('bf', 10)) $$
GO
