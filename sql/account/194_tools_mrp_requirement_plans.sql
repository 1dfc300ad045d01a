-- The requirement function's statements over its arrays are planned for the arrays at
-- hand each time: a plan kept for arrays of unknown length assumes ten elements and
-- probes the bills of materials once per component and parent, which on large bills
-- takes minutes.
alter function P_MrpRequirement(varchar) set plan_cache_mode = force_custom_plan
GO
