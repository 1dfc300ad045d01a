-- P_PostAuditLines plans its statements for any arguments from its first call in a
-- server session. Left to choose, a session planned each statement for the values at
-- hand at its first five calls, then settled on the plan for any values (the lines
-- come as arrays, whose contents no plan looks into); the five plans cost more than
-- an audit's writes, at the start of every session, and over a short session (a
-- clerk's morning of thirty documents) most of its audits paid them.
alter function P_PostAuditLines(varchar[], varchar[], numeric[], numeric[], boolean, integer, integer, boolean,
                                boolean, timestamp, varchar, varchar)
    set plan_cache_mode = force_generic_plan
GO
