# Spawn what appears, destroy what leaves the screen: the world stays small.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.05, 0.08, 0.15)))
    world.spawn(name="count", x=6, y=6, layer=200, text=Text(""))


def update():
    if time.frame % 6 == 0:
        y = random.randint(20, 170)
        speed = random.randint(2, 6)
        world.spawn(x=-8, y=y, shape=Rect(8, 3, fill=(0.9, 0.6, 0.3)), Spark={'speed': speed})
    for spark in world.all('Spark'):
        spark.x += spark.Spark.speed
        if spark.x > 320:
            world.destroy(spark)
    world.get("count").text.content = str(len(world.all('Spark'))) + " sparks"
