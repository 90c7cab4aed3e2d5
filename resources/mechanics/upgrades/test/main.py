# The demo of Upgrades: the hero walks right over a heart, boots that make
# it run twice as fast, a shield and wings.

hero = None


def start():
    global hero
    world.spawn(x=0, y=0, layer=0, shape=Rect(320, 180, fill=(0.35, 0.3, 0.5)))
    world.spawn(x=0, y=132, layer=1, shape=Rect(320, 48, fill=(0.25, 0.45, 0.3)))
    hero = world.spawn(name="hero", x=16, y=120, layer=20, shape=Rect(8, 12, fill=(0.95, 0.85, 0.4)))
    health.give(hero, 3)
    health.damage(hero)
    upgrades.collector(hero)
    upgrades.drop("heart", 70, 124)
    upgrades.drop("boots", 130, 124)
    upgrades.drop("shield", 200, 124)
    upgrades.drop("wings", 270, 124)
    world.spawn(name="label", x=8, y=8, layer=40, text=Text(""))


def update():
    speed = 120 if upgrades.active(hero, "boots") else 60
    if input.keyboard.right.down:
        hero.x = min(312, hero.x + speed * time.dt)
    if input.keyboard.left.down:
        hero.x = max(0, hero.x - speed * time.dt)
    shown = "Upgrades " + str(upgrades.taken(hero)) + "   Health " + str(health.points(hero))
    if upgrades.active(hero, "boots"):
        shown += "   boots"
    if upgrades.active(hero, "wings"):
        shown += "   wings"
    world.get("label").text.content = shown
