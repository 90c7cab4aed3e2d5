# An enemy state machine over strs: each enemy's state chosen from its
# distance, health and time in state, with a count of the changes.
def next_state(state, dist, health, timer):
    if state == "idle":
        if dist < 40:
            return "chase"
        if timer > 30:
            return "patrol"
    elif state == "patrol":
        if dist < 60:
            return "chase"
        if timer > 90:
            return "idle"
    elif state == "chase":
        if health < 20:
            return "flee"
        if dist < 8:
            return "attack"
        if dist > 120:
            return "patrol"
    elif state == "attack":
        if dist >= 8:
            return "chase"
        if health < 10:
            return "flee"
    elif state == "flee":
        if dist > 150 or timer > 60:
            return "idle"
    return state

def run():
    n = 100
    states = ["idle"] * n
    timers = [0] * n
    changes = {"idle": 0, "patrol": 0, "chase": 0, "attack": 0, "flee": 0}
    for tick in range(200):
        for e in range(n):
            dist = (e * 13 + tick * 7) % 200
            health = 100 - (e * tick) % 97
            state = states[e]
            new = next_state(state, dist, health, timers[e])
            if new != state:
                states[e] = new
                timers[e] = 0
                changes[new] += 1
            else:
                timers[e] += 1
    return changes, states.count("chase")
