# The beacon mechanic: its start hook puts one beacon in the world.

def start():
    world.spawn(x=100, y=60, Beacon={'size': 16})
