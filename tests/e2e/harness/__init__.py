"""End-to-end test harness: the real program under wine64 in Xvfb."""
