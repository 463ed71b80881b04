"""The accuracy atlas of funcplug's exports (scripts/accuracy.sh)."""
