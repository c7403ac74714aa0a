// cli placeholder
