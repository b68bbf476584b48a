"""The walks' one bounded wait."""
import time


def wait_for(cond, timeout, step=0.05):
    """cond's first true value within timeout seconds, polled every step; None if it never came."""
    end = time.time() + timeout
    while time.time() < end:
        v = cond()
        if v:
            return v
        time.sleep(step)
    return None
